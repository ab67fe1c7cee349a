#pragma once
// The main menu's news banner: a box on the menu's view that shows one news item at a time (three
// picture layers, a header, a body, a pip bar), turns by itself and on left/right, and opens the
// "NewsPopup" screen on Start. Not a screen of its own: the main menu forwards its life cycle,
// input, frames and animation ends. It asks NewsManager::Current() for the feed at each Init; the
// feed pointer is the manager's. A feed that arrives after DeInit or after the banner is gone is
// ignored. The banner also owns the news picture slots the UI renderer draws from (render flag
// 128: ids 0..2 banner layers, 10..12 pop-up layers), from Init to DeInit. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/views/NewsBannerRotation.h"

namespace Dodov {
class Control;
class Label;
class Sprite;
class View;
}  // namespace Dodov
class NewsBundle;
class Texture;
class VantorelleUI;

class UINewsFeed final {
public:
    static constexpr const char* kBlankPicture = "Textures/NewsFeed/blank_texture.png";
    static constexpr const char* kLayerNames[3] = {"NewsFeed_BG01", "NewsFeed_BG02",
                                                   "NewsFeed_BG03"};

    explicit UINewsFeed(VantorelleUI* ui) : mUI(ui) {}
    ~UINewsFeed();
    UINewsFeed(const UINewsFeed&) = delete;
    UINewsFeed& operator=(const UINewsFeed&) = delete;

    void Init(Dodov::View* view);
    void Update();
    void HandleInput(int direction, bool newsButton, bool heldLastFrame);
    void SetVisible(bool visible, bool immediate);
    void OnAnimationEnded(void* sender, uint32_t id);
    void LoadNewsItem(int index);
    void DeInit();

    bool Visible() const { return mVisible; }
    // 0 constructed, 1 waiting for the feed, 2 ready, 3 de-initialised.
    int State() const { return mState; }
    const NewsBannerRotation& Rotation() const { return mRotation; }

    // Loads the news picture `name` into slot `layer` (0..2) of the banner or pop-up list and
    // points `sprite` at it; the blank picture for "BLANK", "", a missing file or a name that
    // leaves the news folder.
    static void SetImageWithDynamicTexture(Dodov::Sprite* sprite, int layer,
                                           const std::string& name, bool popup);
    // The texture of a news sprite's id, or null outside Init..DeInit.
    static const Texture* GetTexByID(int id);
    // "newsfeed/textures/<banner|popup>/<name>.dds" with '\' as '/'; "" for a name that is not a
    // plain relative name (empty parts, ".", "..").
    static std::string PicturePath(const std::string& name, bool popup);

private:
    void OnFeed(NewsBundle* bundle);
    void PlaceHeaderGroup(int index);

    VantorelleUI* mUI;
    bool mVisible = false;
    int mState = 0;
    NewsBundle* mNewsBundle = nullptr;
    NewsBannerRotation mRotation;
    Dodov::View* mView = nullptr;
    std::vector<Dodov::Sprite*> mLayerSprites;
    Dodov::Label* mHeaderLabel = nullptr;
    Dodov::Label* mBodyLabel = nullptr;
    Dodov::Label* mPipLabel = nullptr;
    Dodov::Control* mHeaderGroup = nullptr;
    float mHeaderGroupPos[2] = {0.0f, 0.0f};
    // The news manager's completion holds a weak copy: a destroyed banner is never reached.
    std::shared_ptr<int> mAlive = std::make_shared<int>(0);
};
