#pragma once
// The challenge menu (view "Challenges" of "Main.gbs", from the main menu): one challenge
// at a time with its detail panel, status and the commentator's remark; left and right page,
// accept hands the shown challenge to the game (a challenge fight from character select), cancel
// leaves and saves the beaten flags ("ChallengeBeaten"). The list is read from "challenges.ini"
// at every opening; problems in it go to the developer trace. Logic in ChallengeMenu. Main
// thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "ui/views/manager/UIHandler.h"

class ChallengeMenu;

class CharSelectQueries;
class MenuQueries;
class PlatformQueries;
class ScreenShell;
class TocQueries;

class UIChallengeMenuHandler final : public UIHandler {
public:
    // `shell`: the raw input of the list; `select`: the characters' and stages' names; `tocs`:
    // the challenge started, the last one's result and the beaten flags; `platform`: the
    // all-cleared achievement; `menus`: the menu sounds.
    UIChallengeMenuHandler(const UIScreenContext& context, Dodov::View* view, ScreenShell& shell,
                           const CharSelectQueries& select, TocQueries& tocs,
                           PlatformQueries& platform, MenuQueries& menus);
    ~UIChallengeMenuHandler() override;

    void Init() override;
    void Deinit() override;
    void Update(ZInput* input) override;
    void OnAnimationEnded(void* sender, uint32_t animationId) override;
    void OnAnimationFirstFrame(void* sender, uint32_t animationId) override;

    // For tests: the menu's state, null before Init.
    const ChallengeMenu* Menu() const { return mMenu.get(); }

private:
    ScreenShell& mShell;
    const CharSelectQueries& mSelect;
    TocQueries& mTocs;
    PlatformQueries& mPlatform;
    MenuQueries& mMenus;
    void OnSceneReady(Dodov::Scene& scene, Dodov::View& view) override;
    void ShowChallenge();

    std::unique_ptr<ChallengeMenu> mMenu;
    Dodov::Scene* mScene = nullptr;
    int64_t mIn = -1, mOut = -1, mDataOut = -1, mDataIn = -1, mRemarkAnim = -1;
    bool mInputEnabled = false;
    bool mStarting = false;
    bool mReleased = true;
    int mRemark = -1;
    uint32_t mDraws = 0;
    std::string mRemarkKey;
};
