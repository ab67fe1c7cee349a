#pragma once
// The move-list screen (view "Movelist" of "InGame.gbs" over a paused fight, of "Options.gbs"
// elsewhere): one character's moves on six rows with a selection that scrolls, opened from the
// move-list menu (left and right browse every entry of "movelists.ini") or from the pause menu
// (the pausing player's point's list; left and right switch between that team's members). Select or
// Escape closes it, and so does an attack or Start once the list has moves. Logic in
// MoveListBrowser. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "ui/views/manager/UIHandler.h"

class MoveListBrowser;

class CharSelectQueries;
class HudQueries;
class MenuQueries;
class ScreenShell;

class UIMovelistHandler final : public UIHandler {
public:
    // `shell`: the beta build's character list and the raw input of the pages; `select`: which
    // characters may be chosen; `menus`: the pausing player; `hud`: the pausing team's names.
    UIMovelistHandler(const UIScreenContext& context, const std::string& listFile, bool browseAll,
                      ScreenShell& shell, const CharSelectQueries& select, MenuQueries& menus,
                      HudQueries& hud);
    ~UIMovelistHandler() override;

    void Init() override;
    void Deinit() override;
    void Update(ZInput* input) override;
    void OnAnimationEnded(void* sender, uint32_t animationId) override;
    void OnAnimationFirstFrame(void* sender, uint32_t animationId) override;

    // For tests: the browser, null before Init.
    const MoveListBrowser* Browser() const { return mBrowser.get(); }

private:
    ScreenShell& mShell;
    const CharSelectQueries& mSelect;
    MenuQueries& mMenus;
    HudQueries& mHud;
    void OnSceneReady(Dodov::Scene& scene, Dodov::View& view) override;
    void ShowList();

    std::string mListFile;
    bool mBrowseAll;
    std::unique_ptr<MoveListBrowser> mBrowser;
    std::string mSceneFile;
    Dodov::Scene* mScene = nullptr;
    int64_t mIntro = -1;
    bool mOpening = true;
    bool mReleased = true;
};
