// The shell driver's tests run with the driver's hooks installed, as GameState::Init installs them
// first at start-up: the utilities and lower libraries then reach GameState as in the game.

#include <memory>

#include <gtest/gtest.h>

#include "system/GameStateControllerQueries.h"
#include "system/GameStateEngineHost.h"
#include "system/GameStateShellHooks.h"
#include "system/GameStateTypingQueries.h"

namespace {

class DriverHooksEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        GameStateEngineHost::Install();
        GameStateShellHooks::Install();
        GameStateControllerQueries::Install();
        GameStateTypingQueries::Install();
    }
};

// Linked straight into the test executable (not from a library), so it is always registered;
// GoogleTest owns the environment.
const ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(std::make_unique<DriverHooksEnvironment>().release());

}  // namespace
