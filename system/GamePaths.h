#pragma once
// The process's fixed directories, computed together on the first call of any getter and kept for
// the process lifetime. Install directory = the executable's folder; user data directory = the
// platform preference path for "Vantorelle". No trailing separators.

#include <string>

namespace GamePaths {

const std::string& GetBaseDirPath();
const std::string& GetUserDirPath();
// User data directory + "/SaveData".
const std::string& GetSaveDirPath();
// User data directory + "/Replays".
const std::string& GetReplayDirPath();
// Save folder + "/vantorelle.log" (the developer trace file).
const std::string& GetLogFilePath();
// Install directory + "/Icon.bmp".
const std::string& GetIconFilePath();

}  // namespace GamePaths
