/*
 * Decides what follows an online match by turning facts into plans that the caller carries out.
 * Enter keeps no state and works by precedence: closing the session, then an invite, then a
 * disconnect, then the match kind. Frame serves the later frames and remembers only that the
 * prompt went out, so Reset must run before the next visit.
 */
#include "include_Z/Modes/OnlineEndOfFight.h"

#include "morvane/poison_clock.h"

int OnlineEndOfFight::Winner(int outcome) {
    if (outcome == 1 || outcome == 4) {
        return 0;
    }
    if (outcome == 2 || outcome == 5) {
        return 1;
    }
    // Nobody won; this -1 is still a result to post, unlike kNoPost, which is -2.
    return -1;
}

OnlineEndOfFight::EntryPlan OnlineEndOfFight::Enter(const EntryFacts& f) {
    EntryPlan plan;
    const bool ranked = f.matchKind == kMatchRanked;
    // Only a ranked fight that ran for a while posts a result after a disconnect.
    const bool rankedDisconnect = f.online && f.timerTicks > 9 && ranked;
    // Offline this leaves for the menu; online a waiting invite takes precedence over showing the
    // disconnect.
    const auto disconnect = [&]() {
        if (!f.online) {
            plan.next = Next::ExitToMenu;
        } else if (f.invite) {
            plan.followInvite = true;
            plan.inviteRanked = rankedDisconnect;
        } else {
            plan.showDisconnect = true;
            plan.disconnectRanked = rankedDisconnect;
        }
    };
    if (f.syncTest) {
        plan.closeSession = true;
        if (f.invite) {
            disconnect();
            return plan;
        }
    } else if (f.online) {
        plan.closeSession = true;
        // Returns before the outcome is looked at, so following an invite posts no ranked result.
        if (f.invite) {
            plan.followInvite = true;
            plan.inviteRanked = rankedDisconnect;
            return plan;
        }
    } else if (f.invite) {
        plan.next = Next::ExitToMenu;
        return plan;
    }
    if (f.outcome == kOutcomeDisconnected && !f.keptOutcome) {
        disconnect();
        return plan;
    }
    if (ranked) {
        if (f.rematch) {
            plan.endUnranked = true;
            plan.next = Next::RematchMenu;
        } else {
            plan.submitWinner = Winner(f.outcome);
        }
    } else if (f.matchKind == kMatchUnranked) {
        plan.endUnranked = true;
        plan.next = Next::RematchMenu;
    }
    return plan;
}

OnlineEndOfFight::FramePlan OnlineEndOfFight::Frame(const FrameFacts& f) {
    FramePlan plan;
    if (f.ranked) {
        plan.moveOn = !f.waitingForScorePost;
        return plan;
    }
    if (f.waitingForScorePost) {
        return plan;
    }
    // The prompt takes a frame of its own: a button already down on it does not move on, only an
    // invite does.
    if (!mPromptSent) {
        mPromptSent = true;
        plan.sendPrompt = true;
        plan.moveOn = f.invite;
        return plan;
    }
    plan.moveOn = f.invite || f.inLobby || f.buttonPressed;
    // Applies when the lobby no longer holds a pair for a rematch.
    plan.bothToLobby = plan.moveOn && f.inLobby && !f.lobbyPair;
    return plan;
}
