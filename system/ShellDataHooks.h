#pragma once
// What every library that reads the game's data asks of the shell: a game file by its game path
// (GameState::bind_file) and the scene's game options.
// The driver installs its answers at the start of GameState::Init (GameStateShellHooks); until
// then, and in the tests of the lower libraries, each hook answers as a game that has not
// started. Tests install their own doubles through Installation. Main thread only.

#include <string>

#include "morvane/boost_fwd.h"
#include "system/Seam.h"

namespace mv {
class input_file;
}
class OptionsContainer;

class ShellDataHooks {
public:
    // GameState::bind_file: the game file, or null when it is found nowhere.
    virtual boost::shared_ptr<mv::input_file> BindFile(const std::string& gamePath);
    // The scene's game options, or null without a scene.
    virtual OptionsContainer* SceneGameOptions();

    // The installed answers, else those of a game not started; never null.
    static ShellDataHooks& Get();
    using Installation = Seam<ShellDataHooks>::Installation;

protected:
    ~ShellDataHooks() = default;
};
