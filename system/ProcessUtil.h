#pragma once
// Process utilities for relaunching the game.

#include <string>

namespace ProcessUtil {

// The program's command line as one text, stored at start-up for a relaunch.
extern std::string mCurrentCommandLineArgs;

}  // namespace ProcessUtil
