#pragma once
// What the fight HUD writes after a round and on its win-count panels, worked out from plain
// values so it can be checked without a UI: the round-result banner's header and footer text
// keys (by the round-end reason and the winner's life in percent), the fight-win animation and
// header picture of a perfect or plain win, and the win-count label's text. Pure functions.

#include <cstdint>
#include <map>
#include <string>

class HudMatchTexts final {
public:
    // Round-end reasons as the scene reports them.
    static constexpr int kP1WinsOnTime = 1;
    static constexpr int kP2WinsOnTime = 2;
    static constexpr int kDraw = 3;
    static constexpr int kP1WinsByKO = 4;
    static constexpr int kP2WinsByKO = 5;
    static constexpr int kDoubleKO = 6;

    struct RoundResult {
        // False for a reason that changes neither text.
        bool known = false;
        std::string header;
        std::string footer;
        bool perfect = false;
    };
    // `lives` maps "P1_WIN_KO" / "P2_WIN_KO" to the winner's life in percent (a missing entry
    // counts as 0); `perfect` holds each side's perfect flag.
    static RoundResult ForRound(int reason, const std::map<std::string, int>& lives,
                                const bool perfect[2]);
    // The footer key for a knock-out winner with `lifePercent` life left (not perfect).
    static const char* LifeFooter(int lifePercent);
    static const char* FightWinAnimation(bool perfect);
    static const char* HeaderPicture(bool perfect);

    // A win-count label: a text key, or a pattern for the label's formatted text whose {1} takes
    // the games won.
    struct WinCount {
        bool formatted = false;
        std::string text;
    };
    static WinCount ForWinCount(bool leader, int gamesWon, bool starred, bool tournament);
};
