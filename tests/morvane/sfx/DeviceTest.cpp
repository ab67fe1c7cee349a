#include "morvane/sfx/device.h"

#include <dirent.h>

#include <fstream>
#include <sstream>
#include <string>

#include <FAudio.h>
#include <gtest/gtest.h>

#include "morvane/sfx/callback_queue.h"
#include "tests/morvane/sfx/SfxTestSupport.h"

namespace sfx = mv::sfx;

namespace {

// The kernel's "exiting" task flag (PF_EXITING). A joined thread can still be listed under
// /proc/self/task for a moment after pthread_join returned, but it has this flag set by then.
constexpr unsigned long kTaskExiting = 0x4;

// Live (not exiting) threads of this process named "FAudioCQueue".
int CallbackThreads() {
    int count = 0;
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) {
        return -1;
    }
    while (const dirent* entry = readdir(tasks)) {
        const std::string task = std::string("/proc/self/task/") + entry->d_name;
        std::ifstream comm(task + "/comm");
        std::string name;
        if (!std::getline(comm, name) || name != "FAudioCQueue") {
            continue;
        }
        // stat: "tid (comm) state ppid pgrp session tty tpgid flags ..."; comm is known here.
        std::ifstream stat(task + "/stat");
        std::string line;
        if (!std::getline(stat, line)) {
            continue;  // the thread is gone
        }
        std::istringstream fields(line.substr(line.rfind(')') + 1));
        std::string skipped;
        unsigned long flags = 0;
        for (int i = 0; i < 6; ++i) {
            fields >> skipped;
        }
        if ((fields >> flags) && (flags & kTaskExiting) == 0) {
            ++count;
        }
    }
    closedir(tasks);
    return count;
}

class Device : public ::testing::Test {
protected:
    sfxtest::DummyAudio audio;
};

}  // namespace

TEST_F(Device, OpensTheAudioOutput) {
    const auto d = sfx::create_device();
    ASSERT_TRUE(d);
    EXPECT_TRUE(sfx::is_device_ready(*d));
    EXPECT_FALSE(sfx::is_sound_disabled(*d));
    EXPECT_GT(sfx::master_channels(*d), 0u);
    EXPECT_GE(sfx::master_samples_per_second(*d), 8000u);
    EXPECT_TRUE(sfx::get_xaudio2(*d));
    EXPECT_EQ(sfx::get_mastering_voice(*d), sfx::detail::get_mastering_voice(*d));
    // Once a callback has run, the worker has certainly named itself.
    sfxtest::EventLog log;
    sfx::get_callback_queue(*d).enqueue([&] { log.add("ran"); });
    ASSERT_TRUE(log.wait_for(1));
    EXPECT_EQ(CallbackThreads(), 1);
}

TEST_F(Device, NoAudioOutputMeansNoDeviceAndNoThread) {
    sfxtest::ScopedEnv driver("SDL_AUDIODRIVER", "vantorelle_no_such_driver");
    const int before = CallbackThreads();
    EXPECT_FALSE(sfx::create_device());
    EXPECT_EQ(CallbackThreads(), before);
}

TEST_F(Device, CommitIdsCount) {
    const auto d = sfx::create_device();
    ASSERT_TRUE(d);
    EXPECT_EQ(sfx::new_commit_id(d.get()), 1u);
    EXPECT_EQ(sfx::new_commit_id(d.get()), 2u);
    EXPECT_EQ(sfx::new_commit_id(d.get()), 3u);
}

TEST_F(Device, MasterVolumeAppliesAtOnceOrOnCommit) {
    const auto d = sfx::create_device();
    ASSERT_TRUE(d);
    sfx::set_master_volume(d.get(), 0.5f, 0);
    EXPECT_FLOAT_EQ(sfx::master_volume(*d), 0.5f);
    const uint32_t id = sfx::new_commit_id(d.get());
    sfx::set_master_volume(d.get(), 0.25f, id);
    EXPECT_FLOAT_EQ(sfx::master_volume(*d), 0.5f);
    sfx::commit_changes(*d, id);
    // FAudio runs committed operations at the start of its next mixing pass.
    EXPECT_TRUE(sfxtest::WaitUntil([&] { return sfx::master_volume(*d) == 0.25f; }));
}

TEST_F(Device, ReinitReadyOnANewDeviceRebuildsNothing) {
    const auto d = sfx::create_device();
    ASSERT_TRUE(d);
    const boost::shared_ptr<FAudio> engine = sfx::get_xaudio2(*d);
    int reinits = 0;
    sfx::set_reinit_callback(d.get(), [&] { ++reinits; });
    sfx::set_reinit_ready(d.get());
    EXPECT_EQ(sfx::get_xaudio2(*d), engine);
    EXPECT_EQ(reinits, 0);
    EXPECT_TRUE(sfx::is_device_ready(*d));
}

TEST_F(Device, CallbackQueueRunsOnTheDevicesThread) {
    const auto d = sfx::create_device();
    ASSERT_TRUE(d);
    sfxtest::EventLog log;
    sfx::get_callback_queue(*d).enqueue([&] { log.add(sfxtest::ThreadName()); });
    ASSERT_TRUE(log.wait_for(1));
    EXPECT_EQ(log.events().front(), "FAudioCQueue");
}
