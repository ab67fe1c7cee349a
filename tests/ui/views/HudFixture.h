#pragma once
// The fight HUD as the game opens it, without the scene: the build's own UI packages served as
// game files, a game whose HUD component the test fills, and the UI manager loading "InGame.gbs"
// as match loading does, which brings up the HUD screen. GoogleTest-free.

#include <array>
#include <string>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "include_Z/Character/ZInput.h"
#include "morvane/file_streams.h"
#include "morvane/gfs.h"
#include "system/ShellDataHooks.h"
#include "tests/common/TempDir.h"
#include "tools/gfs/GfsPacker.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/UIHudHandler.h"
#include "ui/views/VantorelleScreens.h"
#include "ui/views/manager/HudState.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/VantorelleUI.h"

namespace hudtest {

// Serves the build's UI packages (packed once more into a temporary package) while it lives.
class PackageFiles final : public ShellDataHooks {
public:
    PackageFiles() : mPackages(mv::gfs::new_file_system()) {
        GfsPacker packer;
        std::string error;
        for (const char* package : {"ui-win", "ui"}) {
            mFound = packer.AddFolder(std::string(VT_BINARY_DIR) + "/content/packages/" + package,
                                      "", &error) &&
                     mFound;
        }
        const std::string path = mDir.file("ui.gfs");
        mFound = packer.Write(path, &error) && mFound;
        mv::gfs::add_package(*mPackages, mv::file_input_file(path, "rb"), {});
    }
    ~PackageFiles() = default;
    PackageFiles(const PackageFiles&) = delete;
    PackageFiles& operator=(const PackageFiles&) = delete;
    boost::shared_ptr<mv::input_file> BindFile(const std::string& gamePath) override {
        return mv::gfs::bind_file(*mPackages, gamePath.c_str());
    }
    bool Found() const { return mFound; }

private:
    TempDir mDir;
    boost::shared_ptr<mv::gfs::fs> mPackages;
    bool mFound = true;
    // Installed for the double's lifetime; ended first, before the members it answers from.
    ShellDataHooks::Installation mInstallation{this};
};

// A fight between two one-character teams, full life, a timer of 99.
class FightGame final : public UISceneQueries {
public:
    FightGame() {
        HudFacts& f = hud.facts;
        for (int side = 0; side < 2; ++side) {
            HudMember& m = f.members[static_cast<size_t>(side * 3)];
            m.present = true;
            m.slot = side * 3;
            m.side = side + 1;
            m.life = 1000.0f;
            m.maxLife = 1000.0f;
            m.stunLimit = 100.0f;
            m.name = side == 0 ? "brasca" : "lioth";
        }
        f.secondsLeft = 99;
        f.rounds = 3;
        f.roundsToWin = 2;
        f.teamSizes = {1, 1};
        f.matchState = 7;
    }
    int SceneState() const override { return SCENE_FIGHT; }
    int FightType() const override { return fightType; }
    HudState& Hud() override { return hud; }
    std::string OnlinePlayerName(int side) const override {
        return side == 0 || side == 1 ? onlineNames[static_cast<size_t>(side)] : std::string();
    }
    HudState hud;
    int fightType = FIGHT_TYPE_LOCAL_VERSUS;
    std::array<std::string, 2> onlineNames{};
};

// The UI manager with the HUD up: the fight's HUD scene loaded and the HUD's activation run.
// Unopened it holds the UI manager only, so a fixture can keep one beside the game it opens over.
class HudScreen {
public:
    HudScreen() = default;
    explicit HudScreen(FightGame* game) { Open(game); }
    ~HudScreen() {
        if (mOpen) {
            ui.DeinitViews();
            VantorelleScreens::Unregister();
        }
    }
    HudScreen(const HudScreen&) = delete;
    HudScreen& operator=(const HudScreen&) = delete;

    // Brings the HUD up over the game as it now stands; once per screen.
    void Open(FightGame* game) {
        mOpen = true;
        VantorelleScreens::Register();
        ui.Init(game);
        ui.SetNextScene("InGame.gbs", "HUD");
        ui.Update(nullptr, true);
    }

    UIHudHandler* Hud() { return dynamic_cast<UIHudHandler*>(ui.GetActiveView("HUD")); }
    Dodov::View* View(const char* name) {
        Dodov::Scene* scene = ui.GetActiveScene("InGame.gbs");
        return scene != nullptr ? scene->GetView(name) : nullptr;
    }
    Dodov::View* PrePostView(const char* name) {
        Dodov::Scene* scene = ui.GetActiveScene("PrePostHud.gbs");
        return scene != nullptr ? scene->GetView(name) : nullptr;
    }
    // Frames of the UI until the HUD is ready; false after `limit`.
    bool UntilReady(int limit) {
        for (int i = 0; i < limit; ++i) {
            if (Hud() != nullptr && Hud()->IsHudReady()) {
                return true;
            }
            Frame();
        }
        return Hud() != nullptr && Hud()->IsHudReady();
    }
    void Frame() {
        ZInput inputs[2];
        ui.Update(inputs, true);
    }
    // The texture id the HUD scene gives a picture.
    uint32_t TextureId(const char* path) {
        return ui.GetActiveScene("InGame.gbs")->GetTextureID(path);
    }

    VantorelleUI ui;

private:
    bool mOpen = false;
};

// The served packages, the game and its HUD screen, for a test that sets the game's facts and
// then opens the screen over them. The screen goes first, then the game, then the packages.
class HudFight {
public:
    // Opens the screen; false, leaving it closed, when the packages were not found.
    bool Open() {
        if (!files.Found()) {
            return false;
        }
        screen.Open(&game);
        return true;
    }
    // Opens the screen and runs it until the HUD is ready; false when either fails.
    bool OpenReady() { return Open() && screen.UntilReady(kReadyFrames); }

    static constexpr int kReadyFrames = 60;
    PackageFiles files;
    FightGame game;
    HudScreen screen;
};

}  // namespace hudtest
