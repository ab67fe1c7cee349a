/*
 * Supplies the data hooks' answers for a game that has not started, null for both, and makes them
 * the fallback when nothing is installed in the seam.
 */
#include "system/ShellDataHooks.h"

#include <boost/shared_ptr.hpp>

#include "morvane/input_file.h"

namespace {

class NotStarted final : public ShellDataHooks {};

NotStarted gNotStarted;

}  // namespace

boost::shared_ptr<mv::input_file> ShellDataHooks::BindFile(const std::string&) {
    return boost::shared_ptr<mv::input_file>();
}

OptionsContainer* ShellDataHooks::SceneGameOptions() {
    return nullptr;
}

ShellDataHooks& ShellDataHooks::Get() {
    return Seam<ShellDataHooks>::Get(gNotStarted);
}
