#pragma once
// What the option screens' GL tests share: the UI on a real context with the game's built
// content, over the test's key shell, and a game at the main menu whose option containers the
// screens read and write.

#include <string>

#include <gtest/gtest.h>

#include "include_Z/Character/ZInput.h"
#include "system/GameOptions.h"
#include "system/OptionsContainer.h"
#include "tests/common/GLTestContext.h"
#include "tests/ui/views/ScreenGLSupport.h"
#include "ui/views/UIOptionsHandler.h"
#include "ui/views/manager/Localizer.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/VantorelleUI.h"

// The screens run over the main menu.
class MainMenuOptionsGame : public UISceneQueries {
public:
    MainMenuOptionsGame() {
        // A loaded container (an empty one takes no values).
        options.SetOptionString("OPT_STR_OPTIONSSTATUS", "Nothing");
    }
    int SceneState() const override { return SCENE_MAIN_MENU; }
    OptionsContainer* GameOptions() override { return &options; }
    OptionsContainer* ButtonConfig() override { return &buttons; }

    OptionsContainer options;
    OptionsContainer buttons;
};

template <typename Game>
class OptionScreenGLTest : public ::testing::Test {
protected:
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            mShell.input.SampleInputs();
            ui.Update(mInputs, true);
        }
    }
    // Menu directions count while a key is held over two frames.
    void Press(int key) {
        mShell.input.OnKeyDown(key, false);
        Frames(2);
        mShell.input.OnKeyUp(key, false);
        Frames(3);
    }
    const UIOptionsHandler* Screen(const char* name) {
        return dynamic_cast<const UIOptionsHandler*>(ui.GetActiveView(name));
    }
    std::string Get(const std::string& key) {
        return GameOptions::GetAsString(game.options, key, "");
    }

    GLTestContext mContext{1280, 720, BuiltUiContent()};
    Localizer mLocalizer;
    InstalledKeyShell mShell;
    ZInput mInputs[2] = {ZInput(8, false), ZInput(8, false)};
    Game game;
    VantorelleUI ui;
};
