// The game-launch event: its values, the exact body the service receives, the switch that turns
// analytics off, and what happens without a platform.

#include "web/MetricsManager.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include "system/SystemUtil.h"
#include "tests/web/WebFixture.h"
#include "web/GameSightEventRequest.h"

namespace {

// Sets up SDL's video subsystem as well, because the event's resolution is checked against the
// desktop display mode. TearDown undoes it in reverse order, before the web fixture goes.
class MetricsManagerTest : public WebFixture {
protected:
    void SetUp() override {
        WebFixture::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        WebFixture::TearDown();
    }
    // The bodies the service stored, in arrival order (the service is stopped to read them).
    std::vector<std::string> StoredEvents() {
        mService.StopService();
        std::string error;
        auto connection = SqliteConnection::Open(mService.DataDir() + "/platform.db", &error);
        EXPECT_TRUE(connection) << error;
        std::vector<SqlConnection::Row> rows;
        EXPECT_TRUE(connection->Exec("SELECT body FROM events ORDER BY rowid", {}, &rows));
        std::vector<std::string> bodies;
        for (const SqlConnection::Row& row : rows) {
            bodies.push_back(row[0]);
        }
        return bodies;
    }
    // Zero in flight means the post has ended, not that it succeeded; the stored rows show that.
    bool PumpUntilSent() {
        return PumpUntil([this] { return mHttp->InFlight() == 0; });
    }

    // As a member this is set when the fixture is constructed, before SetUp starts SDL, so the
    // dummy driver is picked and no real display is needed.
    ScopedEnv mVideo{"SDL_VIDEODRIVER", "dummy"};
};

}  // namespace

TEST(MetricsManagerValues, HashAndBody) {
    EXPECT_EQ(MetricsManager::HashUserId(123), "193359061");
    // The largest unsigned 64-bit id, which a signed or narrower conversion would change before
    // hashing.
    EXPECT_EQ(MetricsManager::HashUserId(18446744073709551615ull), "2930980858744054436");
    HttpRequest request;
    request.mMethod = HTTP_POST;
    request.mBodyJson = MetricsManager::BuildEvent("game_launch", "193359061", "L", "1920x1080");
    // The JSON library keeps object keys sorted, so the body runs identifiers, type, user_id
    // whatever order BuildEvent fills them in.
    EXPECT_EQ(request.GetBody(),
              R"({"identifiers":{"os":"L","resolution":"1920x1080"},"type":"game_launch",)"
              R"("user_id":"193359061"})");
    request.mBodyJson = MetricsManager::BuildEvent("game_launch", "1", "Debian 12\n", "1x1");
    // In the raw string \n is a backslash and an n, so the line break must arrive escaped.
    EXPECT_NE(request.GetBody().find(R"("os":"Debian 12\n")"), std::string::npos);
}

TEST_F(MetricsManagerTest, GameLaunchPostsExactlyTheEventFields) {
    gMetricsManager.LogGameStart();
    EXPECT_EQ(mHttp->InFlight(), 1u);
    ASSERT_TRUE(PumpUntilSent());
    SDL_DisplayMode mode;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0);
    // Built from the same sources the event uses, so the test holds on whatever system and display
    // size it runs with.
    const std::string expected =
        MetricsManager::BuildEvent(
            "game_launch", MetricsManager::HashUserId(SteamUser()->GetSteamID().ConvertToUint64()),
            SystemUtil::GetOSNameAndVersion(),
            std::to_string(mode.w) + "x" + std::to_string(mode.h))
            .dump();
    const std::vector<std::string> stored = StoredEvents();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0], expected);
    const nlohmann::json event = nlohmann::json::parse(stored[0]);
    EXPECT_EQ(event.size(), 3u);
    EXPECT_EQ(event.at("identifiers").size(), 2u);
    EXPECT_EQ(event.at("type"), "game_launch");
}

TEST_F(MetricsManagerTest, AnalyticsOffOrNoPlatformSendsNothing) {
    {
        // Set after SetUp and without a reload, so the switch has to take effect at the time of
        // the call.
        ScopedEnv off("VANTORELLE_ANALYTICS", "off");
        gMetricsManager.LogGameStart();
        EXPECT_EQ(mHttp->InFlight(), 0u);
        // Request ids start at 1, so 0 shows that no request was even created, not just that none
        // is still running.
        EXPECT_EQ(mHttp->LastRequestId(), 0);
    }
    SteamAPI_Shutdown();
    testing::internal::CaptureStdout();
    gMetricsManager.LogGameStart();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Failed to send game_launch GameSight event - invalid parameters detected.\n");
    EXPECT_EQ(mHttp->LastRequestId(), 0);
    EXPECT_TRUE(StoredEvents().empty());
}
