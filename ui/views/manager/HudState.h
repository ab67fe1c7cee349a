#pragma once
// The fight HUD's component of the scene: the scene owns one and is the only writer of its
// facts; the HUD screen reads the facts and keeps its own display state elsewhere. It holds what
// the scene keeps for the HUD (display type, the flash), the facts of the fight the HUD draws,
// refreshed by the scene before each UI update, and the HUD's per-character trackers. Members
// are in HUD member order: side 1's point, first and second assist, then side 2's; a side's
// assists swap when the first is missing or out of life while the second exists. It also keeps
// the HUD's flying life-bar fragments (fight state the scene's savestate holds, advanced through
// the UIHudHooks seam; the HUD screen hands them its bar geometry). Plain values, no pointers
// into the fight; main thread only.

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "ui/views/manager/HudLifeBars.h"

struct HudMember {
    bool present = false;
    // Character slot 0-5 (-1 when none) and side 1 or 2.
    int32_t slot = -1;
    int32_t side = 0;
    float life = 0.0f;
    float maxLife = 1.0f;
    float redLife = 0.0f;
    float superValue = 0.0f;
    float stun = 0.0f;
    float stunLimit = 1.0f;
    // Hits taken in the current combo, and a serial that moves on each time such a combo ends.
    int32_t hitsTaken = 0;
    int32_t comboSerial = 0;
    // The point may call an assist now (only meaningful on points).
    bool mayCallAssist = false;
    // The hunger gauge of the one character that carries it: amount (1000 full), level 1-4 and
    // extra ravenous pips.
    bool carriesHunger = false;
    float hungerAmount = 0.0f;
    int32_t hungerLevel = 1;
    int32_t ravenousPips = 0;
    // The character list's name, lower case: its HUD pictures are named after it.
    std::string name;
    // Its knock-out card is drawn unmirrored: it faces right, or is being thrown by someone
    // facing left.
    bool deathCardFlipped = false;
    // The scene holds a palette-indexed HUD portrait for it (drawn in the palette it fights in).
    bool palettePortrait = false;
    // The scene holds its super-flash card.
    bool superCard = false;
    // For the location markers (ui/views/HudMarkers.h): camera position, default extent there
    // (stage units, y up), and what its state and slots say.
    float cameraX = 0.0f;
    float extentTop = 0.0f;
    float extentBottom = 0.0f;
    bool bigCharacter = false;
    bool beingThrown = false;
    bool noMarker = false;
    bool zovodad = false;
    bool markWhenVulnerable = false;
    bool assistAttacking = false;
    int32_t invincible = 0;

    // The life fraction the bars draw; `fill` is the side's fill factor.
    float LifeFraction(float fill) const {
        const float remaining = life > 0.0f ? life : 0.0f;
        return maxLife > 0.0f ? fill * (remaining / maxLife) : 0.0f;
    }
};

struct HudFacts {
    std::array<HudMember, 6> members{};
    // Whole seconds left (-1 without a timer) and whether the timer is held.
    int32_t secondsLeft = -1;
    bool timerFrozen = false;
    // 0 while the round is fought; else the round-end reason (1-6).
    int32_t roundEnd = 0;
    std::array<bool, 2> perfect{};
    // Rounds of the match and the round being fought (0 first).
    int32_t rounds = 1;
    int32_t roundIndex = 0;
    int32_t roundsToWin = 1;
    bool downsFight = false;
    int32_t matchState = 0;
    std::array<int32_t, 2> roundsWon{};
    std::array<int32_t, 2> gamesWon{};
    std::array<int32_t, 2> teamSizes{};
    std::array<float, 2> fill{{1.0f, 1.0f}};
    int32_t fightType = 0;
    bool trainingMode = false;
    bool tournamentMode = false;
    // Frames of the knock-out effect still to run.
    float koCountdown = 0.0f;
    float hudScale = 1.0f;
    // The HUD member (0-5) whose super now darkens the fight (a point's, with its shadows on),
    // -1 for none, and whether that character faces right.
    int32_t superMember = -1;
    bool superFacingRight = true;
    // The fight camera's view (stage units, y up) and whether a super's darkness is on.
    float viewLeft = 0.0f;
    float viewRight = 1280.0f;
    float viewBottom = 0.0f;
    float viewTop = 720.0f;
    bool superDarkens = false;
    // Whether the name tags are written this match, and the two names.
    bool writeTags = false;
    std::array<std::string, 2> tagNames{};
};

struct HudState {
    // 0 shown, 1 hidden by the fight drawing, 2 and 3 asked for by the fight file ("NoHUD").
    int32_t displayType = 0;
    // > 0 white blinking, < 0 red; its blink phase.
    float flashCountdown = 0.0f;
    float flashPhase = 0.0f;
    // The fight's HUD scene was asked for.
    bool sceneLoaded = false;
    HudFacts facts;
    // Per side the live combo total.
    std::array<int32_t, 2> comboTotals{};
    HudLifeBars lifeBars;

    // The HUD member order: for each position (0-2 side 1, 3-5 side 2) the character slot,
    // -1 when none. `order` gives the slot at each position, `present` and `alive` describe
    // each slot.
    static std::array<int32_t, 6> MemberOrder(const std::array<int32_t, 6>& order,
                                              const std::array<bool, 6>& present,
                                              const std::array<bool, 6>& alive) {
        std::array<int32_t, 6> slots{};
        for (size_t i = 0; i < 6; ++i) {
            const int32_t s = order[i];
            slots[i] = s >= 0 && s < 6 && present[static_cast<size_t>(s)] ? s : -1;
        }
        for (size_t side = 0; side < 2; ++side) {
            const size_t first = side * 3 + 1;
            const size_t second = side * 3 + 2;
            const bool firstOut = slots[first] < 0 || !alive[static_cast<size_t>(slots[first])];
            if (firstOut && slots[second] >= 0) {
                std::swap(slots[first], slots[second]);
            }
        }
        return slots;
    }
};
