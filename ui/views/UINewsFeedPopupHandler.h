#pragma once
// The news pop-up "NewsPopup" (view "NewsFeed_Box" of "Options.gbs"), opened by the main menu's
// news banner: one item large (three picture layers in the pop-up slots of the banner's news
// textures, header, body, question, pips), paging with Hard Punch / Hard Kick, and for an item
// with a link a Yes/No choice (No first): Yes opens the link in the platform overlay ("store::"
// + id: the store page) and stays; No, Ok or back close it. The input logic is NewsPopupChoice.
// A scene without the view or its labels removes the handler at once. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "ui/views/manager/UIHandler.h"

class NewsBundle;
struct UINewsFeedPopupPrivate;

class ScreenShell;

class UINewsFeedPopupHandler final : public UIHandler {
public:
    static constexpr const char* kDodovSceneName = "Options.gbs";
    static constexpr const char* kDodovViewName = "NewsFeed_Box";

    // `shell`: the start-up switches, raw input and beta switch the screen reads.
    UINewsFeedPopupHandler(const UIScreenContext& context, Dodov::View* view, ScreenShell& shell);
    ~UINewsFeedPopupHandler() override;

    void Init() override;
    void Update(ZInput* input) override;
    void OnAnimationFirstFrame(void* sender, uint32_t animationId) override;
    void OnAnimationEnded(void* sender, uint32_t animationId) override;

    // Shows item `index` of `bundle` (copied); waits for the set-up when it has not run yet.
    void ShowNews(const NewsBundle& bundle, int index);
    void ChangeNews(const NewsBundle& bundle, int index);
    void Close();

    int CurrentIndex() const;
    bool YesSelected() const;

private:
    ScreenShell& mShell;
    void OnSceneReady(Dodov::Scene& scene, Dodov::View& view) override;
    void PlayButtons(bool animated);

    std::shared_ptr<UINewsFeedPopupPrivate> mPrivate;
};
