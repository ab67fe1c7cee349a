#pragma once
// The scrolling credits ("CreditsNormal"; view "Credits" of "Credits.gbs" under the fade view
// "FadeView"): the pages of one credits file (CreditsFile) scroll by one page per play of the
// view's "CreditsScroll" animation, each page laid out from clones of the view's setup
// animations (CreditsRoll gives the slots). Start pauses and resumes (with a notice on the
// overlay), a held attack button speeds the scroll up, Select or Escape leaves; after the last page
// the screen leaves by itself. Credits a story or arcade run reached complete its current node and
// save the story's progress; after a story's end the game unwinds to the main menu, otherwise the
// scene goes to its "where to" state (or the run goes on). Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "ui/views/manager/UIHandler.h"

struct CreditsPage;
struct UICreditsPrivate;
class MenuQueries;
class ScreenShell;
class TocQueries;

class UICreditsHandler2013 final : public UIHandler {
public:
    static constexpr const char* kDefaultFile = "credits_2021.ini";

    // `type` is one of "Standard", "Alternate1", "Contributors"; it changes nothing on screen.
    // `shell`: the frame's raw keys (Escape); `menus`: the fight type and the state the end goes
    // to; `tocs`: the run's story node.
    UICreditsHandler2013(const UIScreenContext& context, const std::string& type,
                         ScreenShell& shell, MenuQueries& menus, TocQueries& tocs,
                         const std::string& fileName = kDefaultFile);
    ~UICreditsHandler2013() override;

    void OnAnimationEnded(void* sender, uint32_t id) override;
    void OnAnimationFirstFrame(void* sender, uint32_t id) override;
    void Update(ZInput* input) override;
    void Init() override;
    void Deinit() override;

    const UICreditsPrivate& Private() const { return *mPrivate; }

private:
    void OnSceneReady(Dodov::Scene& scene, Dodov::View& view) override;
    void OnFadeAnimationFirstFrame(void* sender, uint32_t id);
    void OnFadeAnimationEnded(void* sender, uint32_t id);
    void Cleanup();
    void ScrollCredits();
    void CreateRenderPage(int slot);
    void DestroyRenderPage(CreditsPage* page);
    void CleanupPages();
    void UpdateRenderPages();
    void PlayScroll(uint32_t startFrame);
    void TogglePause();

    ScreenShell& mShell;
    MenuQueries& mMenus;
    TocQueries& mTocs;
    std::shared_ptr<UICreditsPrivate> mPrivate;
    bool mReturnToMenu = true;
    // The credits ended a story: the game goes back to the main menu.
    bool mStoryEnded = false;
};
