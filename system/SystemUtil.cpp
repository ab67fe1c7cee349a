/*
 * Builds the system description once, asking lsb_release first and uname when that prints nothing.
 * An empty cache means no result yet, so a call where both sources fail is tried again next time.
 */
#include "system/SystemUtil.h"

#include <cstdio>

#include <sys/utsname.h>

namespace SystemUtil {
namespace {
std::string sOSNameAndVersion;
}  // namespace

const std::string& GetOSNameAndVersion() {
    if (!sOSNameAndVersion.empty()) {
        return sOSNameAndVersion;
    }
    if (FILE* pipe = popen("lsb_release -ds 2>/dev/null", "r")) {
        char line[256];
        if (std::fgets(line, sizeof line, pipe) != nullptr) {
            sOSNameAndVersion = line;
        }
        pclose(pipe);
    }
    // popen can succeed even when the command does not exist, so the test is on the text received
    // and not on the pipe.
    if (sOSNameAndVersion.empty()) {
        struct utsname names;
        if (uname(&names) == 0) {
            sOSNameAndVersion = std::string(names.sysname) + " " + names.release;
        }
    }
    return sOSNameAndVersion;
}

}  // namespace SystemUtil
