#pragma once
// What the online end of fight does, as pure logic: on entry it settles the match's online side
// (the rollback session closed, a ranked result posted, an unranked room's task ended, an
// accepted invite followed, a disconnect shown) and decides whether the rematch menu follows at
// once; on later frames it waits for a score post and, after a match with nothing to post, for a
// button, the lobby or an invite before the rematch menu. The scene gathers the facts and carries
// the plan out over the online manager, the HUD and its state switch. Main thread only.

#include <cstdint>

class OnlineEndOfFight final {
public:
    // The online manager's match kinds.
    static constexpr int kMatchRanked = 1;
    static constexpr int kMatchUnranked = 2;
    // Match outcome: the opponent disconnected.
    static constexpr int kOutcomeDisconnected = 7;
    static constexpr int kNoPost = -2;

    enum class Next {
        Stay,         // the later frames decide
        RematchMenu,  // SCENE_QUICK_RESTART with the menu requested
        ExitToMenu,   // SCENE_EXIT_TO_MM
    };

    struct EntryFacts {
        bool syncTest = false;
        // An online (or scoreboard) fight.
        bool online = false;
        // A platform invite was accepted and waits.
        bool invite = false;
        // The match outcome after a kept decided outcome was put back.
        int outcome = 0;
        // A decided outcome was kept aside by a rollback that restored a disconnect.
        bool keptOutcome = false;
        int matchKind = 0;
        // The players chose a rematch of this match.
        bool rematch = false;
        // Round-timer ticks that ran in the fight.
        int timerTicks = 0;
    };
    struct EntryPlan {
        bool closeSession = false;
        // NetworkManager::DoEoFAcceptedInvite(inviteRanked).
        bool followInvite = false;
        bool inviteRanked = false;
        // NetworkManager::DoEoFUnranked.
        bool endUnranked = false;
        // NetworkManager::SubmitRankedTrueSkill(submitWinner) unless kNoPost.
        int submitWinner = kNoPost;
        // NetworkManager::DoEoFDisconnected(disconnectRanked).
        bool showDisconnect = false;
        bool disconnectRanked = false;
        Next next = Next::Stay;
    };
    static EntryPlan Enter(const EntryFacts& facts);
    // The ranked result's winner: 0 player 1, 1 player 2, -1 nobody.
    static int Winner(int outcome);

    struct FrameFacts {
        bool ranked = false;
        bool waitingForScorePost = false;
        bool invite = false;
        bool inLobby = false;
        // One of either player's fourteen buttons is pressed this frame.
        bool buttonPressed = false;
        // The lobby holds exactly two players and this side has an opponent.
        bool lobbyPair = false;
    };
    struct FramePlan {
        // UIMSG_SCORE_STATUS 3 to the HUD: the press-a-button prompt.
        bool sendPrompt = false;
        bool moveOn = false;
        // Both choices "ToLobby", made, a lobby restart.
        bool bothToLobby = false;
    };
    // One later frame; keeps whether the prompt was sent.
    FramePlan Frame(const FrameFacts& facts);

    // Back to a new visit of the state.
    void Reset() { mPromptSent = false; }
    bool PromptSent() const { return mPromptSent; }

private:
    bool mPromptSent = false;
};
