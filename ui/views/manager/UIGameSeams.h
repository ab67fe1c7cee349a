#pragma once
// The game's answers to the screens, one interface per screen family, as the scene hands them to
// its UI manager. Each is never null: a family nobody answers is its game-without-a-scene
// default (None()). The manager's view table hands each screen the families its constructor
// names; no screen reaches this record itself. The objects stay owned by whoever answers.
// Main thread only.

#include "ui/views/manager/CharSelectQueries.h"
#include "ui/views/manager/HudQueries.h"
#include "ui/views/manager/MenuQueries.h"
#include "ui/views/manager/OnlineQueries.h"
#include "ui/views/manager/OptionsQueries.h"
#include "ui/views/manager/PlatformQueries.h"
#include "ui/views/manager/TocQueries.h"

class UISceneQueries;

class UIGameSeams final {
public:
    // Every family answers as a game without a scene.
    UIGameSeams() = default;
    // Every family answered by one object (a test's game, or the scene's answers).
    static UIGameSeams Of(UISceneQueries& all);

    MenuQueries& Menus() const { return *mMenus; }
    CharSelectQueries& CharSelect() const { return *mCharSelect; }
    OptionsQueries& Options() const { return *mOptions; }
    HudQueries& Hud() const { return *mHud; }
    TocQueries& Tocs() const { return *mTocs; }
    OnlineQueries& Online() const { return *mOnline; }
    PlatformQueries& Platform() const { return *mPlatform; }

    // Each setter takes a family's answerer; null puts its default back.
    UIGameSeams& SetMenus(MenuQueries* menus);
    UIGameSeams& SetCharSelect(CharSelectQueries* charSelect);
    UIGameSeams& SetOptions(OptionsQueries* options);
    UIGameSeams& SetHud(HudQueries* hud);
    UIGameSeams& SetTocs(TocQueries* tocs);
    UIGameSeams& SetOnline(OnlineQueries* online);
    UIGameSeams& SetPlatform(PlatformQueries* platform);

private:
    MenuQueries* mMenus = &MenuQueries::None();
    CharSelectQueries* mCharSelect = &CharSelectQueries::None();
    OptionsQueries* mOptions = &OptionsQueries::None();
    HudQueries* mHud = &HudQueries::None();
    TocQueries* mTocs = &TocQueries::None();
    OnlineQueries* mOnline = &OnlineQueries::None();
    PlatformQueries* mPlatform = &PlatformQueries::None();
};
