// The platform's in-game overlay against a real service: the achievements page lists the user's
// unlocked achievements first, then the locked ones with their progress, and counts the rest;
// the profile and invite pages name the players met; without the service every page says it
// cannot be reached. Opening and closing reach the game as overlay callbacks, and only the key
// the page shows closes it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/PlatformOverlay.h"
#include "platform/SteamCallbackTypes.h"
#include "platform/impl/AchievementSchema.h"
#include "platform/impl/ServiceFriends.h"
#include "tests/platformd/service/ServiceHarness.h"

namespace {

class PlatformOverlayTest : public ::testing::Test {
protected:
    void TearDown() override { PlatformOverlay::Reset(); }

    static bool Ready(TestClient* client) {
        return ServiceHarness::PumpUntil(
            {client}, [&] { return client->client.GetState() == ServiceClient::State::kReady; });
    }
    static std::vector<uint8> Activations(const TestClient& client) {
        std::vector<uint8> all;
        for (const GameOverlayActivated_t& a : client.sink.All<GameOverlayActivated_t>()) {
            all.push_back(a.active);
        }
        return all;
    }

    ServiceHarness mService;
};

TEST(AchievementSchemaNames, DisplayNamesComeFromTheNames) {
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {
        {"ACHIEVEMENT_THREADS_OF_FATE", "Threads Of Fate"},
        {"ACHIEVEMENT_WWP", "Wwp"},
        {"PLAIN", "Plain"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AchievementSchema::DisplayName(c.name), c.shown);
    }
}

TEST_F(PlatformOverlayTest, AchievementsShowUnlockedFirstThenLockedWithProgress) {
    TestClient alice(mService.Address(), 1, "Alice");
    ASSERT_TRUE(Ready(&alice));
    alice.friends.SetStatsSource([&] { return static_cast<ISteamUserStats*>(&alice.userStats); });
    ASSERT_TRUE(alice.userStats.RequestCurrentStats());
    ASSERT_TRUE(ServiceHarness::PumpUntil(
        {&alice}, [&] { return !alice.sink.All<UserStatsReceived_t>().empty(); }));
    ASSERT_TRUE(alice.userStats.SetAchievement("ACHIEVEMENT_SEASON_FINALE"));
    ASSERT_TRUE(alice.userStats.SetStat("ACHIEVEMENT_PROLIX_VAL", int32{7}));
    ASSERT_TRUE(alice.userStats.StoreStats());
    ASSERT_TRUE(ServiceHarness::PumpUntil(
        {&alice}, [&] { return !alice.sink.All<UserStatsStored_t>().empty(); }));

    EXPECT_FALSE(PlatformOverlay::IsOpen());
    alice.friends.ActivateGameOverlay("Achievements");
    ASSERT_TRUE(PlatformOverlay::IsOpen());
    const PlatformOverlayPage& page = PlatformOverlay::Page();
    const size_t total = static_cast<size_t>(AchievementSchema::End() - AchievementSchema::Begin());
    EXPECT_EQ(page.kind, PlatformOverlayPage::Kind::kAchievements);
    EXPECT_EQ(page.title, "Achievements  1/" + std::to_string(total));
    EXPECT_EQ(page.closeHint, "Esc: close");
    ASSERT_EQ(page.rows.size(), 10u);
    EXPECT_EQ(page.rows[0].text, "Season Finale");
    EXPECT_TRUE(page.rows[0].lit);
    EXPECT_EQ(page.rows[1].text, "Threads Of Fate");
    EXPECT_FALSE(page.rows[1].lit);
    EXPECT_EQ(page.rows[1].goal, 0);
    EXPECT_EQ(page.rows[3].text, "Prolix");
    EXPECT_EQ(page.rows[3].progress, 7);
    EXPECT_EQ(page.rows[3].goal, 50);
    EXPECT_EQ(page.rows[9].text, "... and " + std::to_string(total - 9) + " more locked");

    // A later unlock shows while the page is open, in the application's order.
    ASSERT_TRUE(alice.userStats.SetAchievement("ACHIEVEMENT_VANTORELLE"));
    EXPECT_EQ(PlatformOverlay::Page().rows[0].text, "Vantorelle");
    EXPECT_EQ(PlatformOverlay::Page().rows[1].text, "Season Finale");
    EXPECT_TRUE(PlatformOverlay::Page().rows[1].lit);

    ASSERT_TRUE(ServiceHarness::PumpUntil({&alice}, [&] { return !Activations(alice).empty(); }));
    EXPECT_EQ(Activations(alice), std::vector<uint8>{1});
    EXPECT_TRUE(PlatformOverlay::HandleKey('A')) << "an open overlay takes every key";
    EXPECT_TRUE(PlatformOverlay::IsOpen());
    EXPECT_TRUE(PlatformOverlay::HandleKey(PlatformOverlay::kCloseKey));
    EXPECT_FALSE(PlatformOverlay::IsOpen());
    EXPECT_EQ(PlatformOverlay::Page().kind, PlatformOverlayPage::Kind::kClosed);
    EXPECT_FALSE(PlatformOverlay::HandleKey('A')) << "closed: the game has its keys back";
    ASSERT_TRUE(
        ServiceHarness::PumpUntil({&alice}, [&] { return Activations(alice).size() == 2; }));
    EXPECT_EQ(Activations(alice), (std::vector<uint8>{1, 0}));
}

TEST_F(PlatformOverlayTest, ProfileAndInvitePagesNameThePlayersMet) {
    TestClient alice(mService.Address(), 1, "Alice");
    TestClient bob(mService.Address(), 2, "Bob");
    ASSERT_TRUE(Ready(&alice));
    ASSERT_TRUE(Ready(&bob));
    const CSteamID aliceId(alice.Id());

    bob.friends.ActivateGameOverlayInviteDialog(CSteamID(uint64{77}));
    ASSERT_EQ(PlatformOverlay::Page().kind, PlatformOverlayPage::Kind::kInvite);
    ASSERT_EQ(PlatformOverlay::Page().rows.size(), 1u);
    EXPECT_EQ(PlatformOverlay::Page().rows[0].text, "No players met yet.");
    ASSERT_TRUE(PlatformOverlay::Close());

    bob.friends.SetPlayedWith(aliceId);
    bob.friends.ActivateGameOverlayInviteDialog(CSteamID(uint64{77}));
    ASSERT_TRUE(ServiceHarness::PumpUntil(
        {&alice, &bob}, [&] { return PlatformOverlay::Page().rows.at(0).text == "Alice"; }));
    EXPECT_TRUE(PlatformOverlay::Page().rows[0].lit) << "Alice is online";

    // A profile opened over the invite list replaces it.
    bob.friends.ActivateGameOverlayToUser("steamid", aliceId);
    const PlatformOverlayPage& profile = PlatformOverlay::Page();
    EXPECT_EQ(profile.kind, PlatformOverlayPage::Kind::kProfile);
    EXPECT_EQ(profile.title, "Alice");
    ASSERT_EQ(profile.rows.size(), 3u);
    EXPECT_EQ(profile.rows[0].text, "Online");
    EXPECT_EQ(profile.rows[1].text, "Player id " + std::to_string(alice.Id()));
    EXPECT_EQ(profile.rows[2].text, "Played with you this session");
    ASSERT_TRUE(PlatformOverlay::Close());
    ASSERT_TRUE(ServiceHarness::PumpUntil({&bob}, [&] { return Activations(bob).size() == 4; }));
    EXPECT_EQ(Activations(bob), (std::vector<uint8>{1, 0, 1, 0})) << "one opening per page shown";
}

TEST_F(PlatformOverlayTest, WithoutTheServiceEveryPageSaysSo) {
    std::vector<std::string> log;
    ServiceFriends friends(
        nullptr, nullptr, [](uint64) { return std::string(); },
        [&](const std::string& line) { log.push_back(line); });
    struct Case {
        std::function<void()> open;
        const char* title;
    };
    const Case cases[] = {
        {[&] { friends.ActivateGameOverlay("Achievements"); }, "Achievements"},
        {[&] { friends.ActivateGameOverlayToUser("steamid", CSteamID(uint64{5})); }, "Profile"},
        {[&] { friends.ActivateGameOverlayInviteDialog(CSteamID(uint64{5})); }, "Invite to lobby"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        c.open();
        const PlatformOverlayPage& page = PlatformOverlay::Page();
        EXPECT_EQ(page.kind, PlatformOverlayPage::Kind::kNoService);
        EXPECT_EQ(page.title, c.title);
        ASSERT_FALSE(page.rows.empty());
        EXPECT_EQ(page.rows[0].text, "The platform service cannot be reached.");
        EXPECT_TRUE(PlatformOverlay::HandleKey(PlatformOverlay::kCloseKey));
        EXPECT_FALSE(PlatformOverlay::IsOpen());
    }
    friends.ActivateGameOverlay("Friends");
    EXPECT_FALSE(PlatformOverlay::IsOpen()) << "a page this platform does not have stays closed";
}

}  // namespace
