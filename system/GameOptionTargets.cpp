#include "system/GameOptionTargets.h"

namespace {

GameOptionTargets* gInstalled = nullptr;

}  // namespace

GameOptionTargets& GameOptionTargets::Get() {
    static GameOptionTargets defaults;
    return gInstalled != nullptr ? *gInstalled : defaults;
}

GameOptionTargets::Installed::Installed(GameOptionTargets* targets) : mPrevious(gInstalled) {
    gInstalled = targets;
}

GameOptionTargets::Installed::~Installed() {
    gInstalled = mPrevious;
}
