/*
 * Checks the public ggpo functions at their edges: what they answer without a session, which
 * sync-test settings they accept, and which values, layouts and texts callers depend on. The
 * sessions started here play no frames. Most cases sit in tables or loops, so a new limit or code
 * needs a new row or range rather than a new test.
 */
#include "Libraries/ggpo/src/source/ggpo.h"

#include <cstdio>

#include <gtest/gtest.h>

#include "tests/Libraries/ggpo/src/source/ToyGame.h"

// The other arguments are usable, so the missing session is what decides the answer. The last
// three calls return nothing; for them it is enough that they come back.
TEST(ggpo, NullSessionAnswers) {
    GGPOPlayer player{};
    GGPOPlayerHandle handle = nullptr;
    GGPONetworkStats stats{};
    char bytes[40] = {};
    int flags = 0;
    const GGPOErrorCode results[] = {
        ggpo_add_player(nullptr, &player, &handle),
        ggpo_add_local_input(nullptr, handle, bytes, 20),
        ggpo_synchronize_input(nullptr, bytes, 40, &flags),
        ggpo_advance_frame(nullptr),
        ggpo_idle(nullptr, 5),
        ggpo_disconnect_player(nullptr, handle),
        ggpo_get_network_stats(nullptr, handle, &stats),
        ggpo_set_frame_delay(nullptr, handle, 2),
        ggpo_set_disconnect_timeout(nullptr, 5000),
        ggpo_set_disconnect_notify_start(nullptr, 1000),
        ggpo_client_chat(nullptr, "hi"),
        ggpo_close_session(nullptr),
    };
    for (GGPOErrorCode result : results) {
        EXPECT_EQ(result, GGPO_ERRORCODE_NO_SESSION);
    }
    EXPECT_EQ(ggpo_get_current_frame(nullptr), -1);
    EXPECT_EQ(ggpo_get_last_confirmed_frame(nullptr), -1);
    EXPECT_FALSE(ggpo_get_is_rollback(nullptr));
    // A null session answers false, unlike a running sync test, which answers true.
    EXPECT_FALSE(ggpo_is_using_p2p_connection_mode(nullptr));
    ggpo_set_p2p_connection_mode(nullptr, true);
    ggpo_set_ggpo_logging(nullptr, true);
    ggpo_log(nullptr, "%d", 1);
}

TEST(ggpo, SyncTestStartRefusesWhatItCannotRun) {
    ToyGame game;
    const GGPOSessionCallbacks good = ToyGame::Callbacks();
    // Copies of the working table, each lacking one callback, so a refusal can be traced to that
    // entry.
    GGPOSessionCallbacks no_save = good;
    no_save.save_state = nullptr;
    GGPOSessionCallbacks no_advance = good;
    no_advance.advance_frame = nullptr;
    // The rows mark both sides of each limit: 1 to 4 players, a rollback of 1 to 31 frames, and a
    // check distance from 0 up to the rollback count, so 1 with 1 passes and 11 with 10 does not.
    const struct {
        const GGPOSessionCallbacks* callbacks;
        int players;
        int check;
        int rollback;
        GGPOErrorCode result;
    } cases[] = {
        {&good, 2, 5, 10, GGPO_ERRORCODE_SUCCESS},
        {&good, 1, 0, 31, GGPO_ERRORCODE_SUCCESS},
        {&good, 4, 1, 1, GGPO_ERRORCODE_SUCCESS},
        {nullptr, 2, 5, 10, GGPO_ERRORCODE_GENERAL_FAILURE},
        {&no_save, 2, 5, 10, GGPO_ERRORCODE_GENERAL_FAILURE},
        {&no_advance, 2, 5, 10, GGPO_ERRORCODE_GENERAL_FAILURE},
        {&good, 0, 5, 10, GGPO_ERRORCODE_GENERAL_FAILURE},
        {&good, 5, 5, 10, GGPO_ERRORCODE_GENERAL_FAILURE},
        {&good, 2, 5, 0, GGPO_ERRORCODE_GENERAL_FAILURE},
        {&good, 2, 5, 32, GGPO_ERRORCODE_GENERAL_FAILURE},
        {&good, 2, 11, 10, GGPO_ERRORCODE_GENERAL_FAILURE},
    };
    for (const auto& c : cases) {
        // Starts as a non-null pointer that is no session, so the check below fails unless a
        // refused start resets it to null. The close relies on that reset too, as it runs for
        // refused rows as well.
        GGPOSession* session = reinterpret_cast<GGPOSession*>(&game);
        EXPECT_EQ(ggpo_start_synctest(&session, c.callbacks, "Vantorelle", c.players, 20, c.check,
                                      c.rollback),
                  c.result)
            << c.players << " " << c.check << " " << c.rollback;
        EXPECT_EQ(session != nullptr, c.result == GGPO_ERRORCODE_SUCCESS);
        ggpo_close_session(session);
    }
    EXPECT_EQ(ggpo_start_synctest(nullptr, &good, "Vantorelle", 2, 20, 5, 10),
              GGPO_ERRORCODE_NO_SESSION);
    EXPECT_EQ(game.live_buffers, 0);
}

TEST(ggpo, HandlesAndCodesKeepTheirValues) {
    EXPECT_EQ(ggpo_handle_to_int(GGPO_INVALID_HANDLE), -1);
    EXPECT_EQ(ggpo_handle_to_int(ggpo_handle_from_int(1003)), 1003);
    EXPECT_TRUE(GGPO_SUCCEEDED(GGPO_ERRORCODE_SUCCESS));
    EXPECT_FALSE(GGPO_SUCCEEDED(GGPO_ERRORCODE_GENERAL_FAILURE));
    EXPECT_FALSE(GGPO_SUCCEEDED(GGPO_ERRORCODE_PREDICTION_THRESHOLD));
    // The range runs past both ends, so the codes next to 1004 and 1014 are checked as well as
    // those inside.
    for (int code = 1000; code <= 2001; ++code) {
        EXPECT_EQ(ggpo_is_disconnect_event(code), code >= 1004 && code <= 1014) << code;
    }
    // The game fills the callback table by position: eight pointer-sized slots.
    EXPECT_EQ(sizeof(GGPOSessionCallbacks), 8 * sizeof(void*));
    // Five slots come before free_state, which puts it at byte 40 with 8-byte pointers. Reordering
    // the table would make the game's entries land in the wrong slots.
    EXPECT_EQ(offsetof(GGPOSessionCallbacks, free_state), 5 * sizeof(void*));
    EXPECT_EQ(offsetof(GGPOEvent, u), sizeof(void*));
    EXPECT_EQ(sizeof(GGPONetworkStats), 24u);
}

// Compares the whole formatted text, so merging the two spaces after the exclamation mark fails
// here.
TEST(ggpo, PredictionThresholdTextKeepsItsDoubleSpace) {
    char text[96];
    std::snprintf(text, sizeof text, kGGPOPredictionThresholdFormat, 36);
    EXPECT_STREQ(text, "GGPO - Prediction threshold hit!  Num frames: 36");
}
