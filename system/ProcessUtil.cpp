#include "system/ProcessUtil.h"

// TODO: the relaunch (LaunchQZProcess, RelaunchQZProcess) comes with the beta switch.
namespace ProcessUtil {
std::string mCurrentCommandLineArgs;
}  // namespace ProcessUtil
