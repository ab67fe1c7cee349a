/*
 * Maps round results and win counts to the text keys, animation names and picture paths the HUD
 * uses. ForRound picks the banner and asks LifeFooter for the footer of a knock-out that was not
 * perfect; the other functions are separate lookups.
 */
#include "ui/views/HudMatchTexts.h"

HudMatchTexts::RoundResult HudMatchTexts::ForRound(int reason,
                                                   const std::map<std::string, int>& lives,
                                                   const bool perfect[2]) {
    RoundResult r;
    r.known = true;
    switch (reason) {
        case kP1WinsOnTime:
            r.header = "P1WinByTO";
            r.footer = "TimeOut";
            break;
        case kP2WinsOnTime:
            r.header = "P2WinByTO";
            r.footer = "TimeOut";
            break;
        case kDraw:
            r.header = "DrawTop";
            r.footer = "Draw";
            break;
        case kP1WinsByKO:
        case kP2WinsByKO: {
            const bool p1 = reason == kP1WinsByKO;
            r.header = p1 ? "P1Win" : "P2Win";
            const auto it = lives.find(p1 ? "P1_WIN_KO" : "P2_WIN_KO");
            r.perfect = perfect[p1 ? 0 : 1];
            // The perfect flag outranks the life value. Without it, a missing entry counts as 0
            // and gives "WinnerLife1".
            r.footer = r.perfect ? "WinnerLife100" : LifeFooter(it != lives.end() ? it->second : 0);
            break;
        }
        case kDoubleKO:
            r.header = "DoubleKOTop";
            r.footer = "DoubleKO";
            break;
        default:
            r.known = false;
            break;
    }
    return r;
}

// The bounds are tested from the top down, each one below the number in its key: 75 gives
// "WinnerLife75", 74 gives "WinnerLife50" and 9 gives "WinnerLife1".
const char* HudMatchTexts::LifeFooter(int life) {
    if (life > 74) {
        return "WinnerLife75";
    }
    if (life > 49) {
        return "WinnerLife50";
    }
    if (life > 34) {
        return "WinnerLife35";
    }
    if (life > 24) {
        return "WinnerLife25";
    }
    return life >= 10 ? "WinnerLife10" : "WinnerLife1";
}

const char* HudMatchTexts::FightWinAnimation(bool perfect) {
    return perfect ? "Fight Win Animation Perfect" : "Fight Win Animation";
}

const char* HudMatchTexts::HeaderPicture(bool perfect) {
    return perfect ? "Textures/Posthud/posthud_pefect_large01.png"
                   : "Textures/Posthud/posthud_thatsawrap_large01.png";
}

HudMatchTexts::WinCount HudMatchTexts::ForWinCount(bool leader, int gamesWon, bool starred,
                                                   bool tournament) {
    WinCount w;
    // Without a win count to go with it a lone "LEADER" floated under the life bar, which
    // already shows who leads: the panel stays blank.
    if (!(gamesWon >= 1 && !tournament)) {
        w.text = " ";
        return w;
    }
    w.formatted = true;
    // A starred leader with 3 wins gets "LEADER * {1} Wins *", the number itself being left to the
    // label. The chain starts with a std::string because two character pointers cannot be joined
    // with +.
    w.text = std::string(leader ? "LEADER " : "") + (starred ? "* " : "") + "{1} " +
             (gamesWon == 1 ? "Win" : "Wins") + (starred ? " *" : "");
    return w;
}
