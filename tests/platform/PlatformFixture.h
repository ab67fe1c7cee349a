#pragma once
// Test helpers of the platform layer: an environment variable set for one scope, and a fixture
// that starts every test from a clean layer whose user folder (the service secret included),
// remote storage and crash reports live in a temp directory, never in the real user's folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/PlatformDirs.h"
#include "platform/PlatformTestApi.h"
#include "tests/common/TempDir.h"

class ScopedEnv final {
public:
    // Sets `name` to `value`, or removes it when `value` is null; the old state returns at scope
    // end.
    ScopedEnv(const char* name, const char* value) : mName(name) {
        if (const char* old = std::getenv(name)) {
            mOld = old;
        }
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (mOld) {
            setenv(mName.c_str(), mOld->c_str(), 1);
        } else {
            unsetenv(mName.c_str());
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string mName;
    std::optional<std::string> mOld;
};

class PlatformFixture : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformTest::Reset();
        PlatformSetUserDataDir(mDir.path());
        PlatformTest::SetRemoteStorageRoot(mDir.path());
        PlatformTest::SetCrashReportDir(mDir.file("crashes"));
    }
    void TearDown() override {
        PlatformTest::Reset();
        PlatformSetUserDataDir("");
    }

    TempDir mDir;
    ScopedEnv mUserId{"VANTORELLE_USER_ID", "4242"};
    ScopedEnv mUserName{"VANTORELLE_USER_NAME", "Tester"};
    ScopedEnv mPlatform{"VANTORELLE_PLATFORM", nullptr};
};
