#pragma once
// The operating-system description carried by analytics events.

#include <string>

namespace SystemUtil {

// The first line of "lsb_release -ds" (line break included), else "<system name> <release>";
// computed on the first call and cached.
const std::string& GetOSNameAndVersion();

}  // namespace SystemUtil
