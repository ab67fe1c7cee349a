#pragma once
// The character-select screen ("CharSelectBackground"): loads "Charselect.gbs", runs a
// CharSelectSession on the scene's selection data and stage list with both players' menu input,
// shows it through CharSelectScreenView, exchanges the local player's state with the opponent
// online (the peer link theRCS2, with the overlay's countdown and the team confirmation dialog
// "CharSelectConfirm"), offers the beta build for its fighters ("BetaSwitch"), and hands over: to
// match loading with the teams and the stage in the scene's data, to the story's table of contents
// (story mode, the chosen fighter's story as the current one), or back to the screen below. Main
// thread only.

#include <memory>

#include "ui/views/manager/UIHandler.h"

struct UICharSelectPrivate;

class CharSelectQueries;
class MenuQueries;
class OnlineQueries;
class OptionsQueries;
class ScreenShell;
class TocQueries;

class UICharSelectHandler final : public UIHandler {
public:
    static constexpr const char* kSceneFile = "Charselect.gbs";

    // `shell`: the start-up switches, raw input and beta switch the screen reads; `select`: the
    // selection data, stage list and match set-up; `menus`: the scene's state, fight type and
    // back key; `options`: the game options the dialogs answer through; `online`: the lobby the
    // watchers are told through; `tocs`: the story a story-mode pick opens.
    UICharSelectHandler(const UIScreenContext& context, Dodov::View* view, ScreenShell& shell,
                        CharSelectQueries& select, MenuQueries& menus, OptionsQueries& options,
                        OnlineQueries& online, TocQueries& tocs);
    ~UICharSelectHandler() override;

    void Init() override;
    void Deinit() override;
    void PassMsg(UIMessage message) override;
    void Update(ZInput* input) override;
    // Online, while the confirmation dialog is on top, the exchange and countdowns go on.
    void UpdatePassive(ZInput* input) override;

private:
    ScreenShell& mShell;
    CharSelectQueries& mSelect;
    MenuQueries& mMenus;
    OptionsQueries& mOptions;
    OnlineQueries& mOnline;
    TocQueries& mTocs;
    void Start();
    // Opens the team confirmation dialog (`ask`), or takes its answer once it has closed.
    void Confirm(bool ask);
    // Opens the beta-switch prompt (`ask`), or takes its answer once it has closed.
    void BetaPrompt(bool ask);
    void Leave(int outcome);

    std::shared_ptr<UICharSelectPrivate> mPrivate;
};
