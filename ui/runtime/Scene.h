#pragma once
// One loaded UI scene: the views of its file (made on load or later), its fonts with their page
// textures, the active views in activation order (drawing, update and input order), and use
// counts of its textures and sounds, kept in the scene block, so each is loaded through the back
// ends while some active view needs it. Made and destroyed only by System. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui/runtime/Array.h"

namespace Dodov {

class Font;
class Graphics;
class ILocalization;
class ISoundSystem;
class System;
class View;
struct AnimationData;
struct MessageData;
struct Point;
struct SceneData;
struct SoundData;
struct TextureData;

class Scene final {
public:
    // `block` is a validated scene block used in place for the scene's life.
    Scene(System* system, Graphics* graphics, ISoundSystem* soundSystem,
          ILocalization* localization, unsigned char* block, bool loadViews);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    static void SetIsJPLocale(bool japanese);
    static bool GetIsJPLocale();

    // Views.
    uint32_t GetNumViews() const;
    uint32_t GetViewIndex(const char* name) const;
    View* GetView(uint32_t index) const;
    View* GetView(const char* name) const;
    void LoadView(uint32_t index, float width, float height);
    bool ViewExists(const char* name) const;
    bool AnimationExistsInView(const char* animationName, const char* viewName) const;
    bool AnimationInViewHasChannels(const char* animationName, const char* viewName) const;
    int ActivateView(View* view);
    int ActivateView(const char* name);
    int ActivateView(uint32_t index);
    int DeactivateView(View* view);
    int DeactivateView(const char* name);
    int DeactivateView(uint32_t index);
    uint32_t GetNumActiveViews() const { return mActiveViews.Count(); }
    View* GetActiveView(uint32_t index) const;
    View* GetActiveView(const char* name) const;
    // Drops a view from the active list without deactivating it (the system's unload does that).
    void ForgetActiveView(View* view);
    void LoadViewResources(const char* name);
    void UnLoadViewResources(const char* name);
    void SetResolution(float width, float height);
    void SetResolution(uint32_t index, float width, float height);

    // Resources; ids are looked up among the textures first, then the sounds.
    int LoadResource(uint32_t id);
    int UnloadResource(uint32_t id);
    uint32_t GetTextureID(const char* fileName) const;
    // The entry of that id, or a shared empty entry (id and holder 0xFFFFFFFF).
    const TextureData* GetTextureData(uint32_t id) const;
    // The entry that holds the picture of texture `id` (itself or its atlas), or null when the
    // holder id names no entry: such a picture is drawn untextured.
    const TextureData* GetHolderData(uint32_t id) const;
    // Calls back with the back-end id and file of every texture some active view holds.
    void for_each_texture(const std::function<void(uint32_t, const char*)>& callback) const;
    // The id the back end knows this scene's texture `id` by (its own range, so another scene
    // numbering its textures the same way never shares it); 0xFFFFFFFF when it has none.
    uint32_t RendererTextureID(uint32_t id) const;
    Font* GetFont(uint32_t id) const;
    Font* GetFont(const char* name) const;
    uint32_t ReloadFonts();

    // Frame and input.
    void Update(float dt);
    void UpdateDrawOnly(float dt, bool skipDrawing);
    void Draw();
    bool OnPointsDown(Point* points, int count);
    bool OnPointsUp(Point* points, int count);
    bool OnPointsMove(Point* points, int count);

    uint32_t GetID() const;
    ILocalization* GetLocalization() const { return mLocalization; }
    System* GetSystem() const { return mSystem; }
    Graphics* GetGraphics() const { return mGraphics; }
    ISoundSystem* GetSoundSystem() const { return mSoundSystem; }
    unsigned char* GetBlock() const { return mBlock; }
    int32_t GetDrawCounter() const { return mDrawCounter; }
    // Texts of the message actions at each frame of the named animation of the named view.
    std::map<uint32_t, std::vector<std::string>> GetMessageActionsInAnimation(
        const char* animationName, const char* viewName) const;

    // The first message or sound entry with that id, or null.
    const MessageData* FindMessage(uint32_t id) const;
    SoundData* FindSound(uint32_t id) const;

private:
    void BuildFonts();
    void DestroyFonts();
    void LoadViewResources(View* view);
    void UnloadViewResources(View* view);
    TextureData* FindTexture(uint32_t id) const;
    // The first animation of that name in the first view record of that name, or null.
    const AnimationData* FindAnimationInView(const char* animationName, const char* viewName) const;
    void OnViewDeactivated(void* sender, void* argument);
    void OnViewAnimationEnded(void* sender, uint32_t id);

    ILocalization* mLocalization;
    unsigned char* mBlock;
    System* mSystem;
    Graphics* mGraphics;
    ISoundSystem* mSoundSystem;
    Array<View*> mViews;
    Array<Font*> mFonts;
    Array<View*> mActiveViews;
    int32_t mDrawCounter = 0;
    std::map<uint32_t, TextureData*> mTextures;
    uint32_t mHighestTextureID = 0;
    // This scene's range of back-end texture ids (see Graphics); -1 while it has none.
    int mTextureRange = -1;

    static bool _bIsJPLocale;
};

}  // namespace Dodov
