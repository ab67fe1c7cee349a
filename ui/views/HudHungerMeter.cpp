/*
 * Compares the carrier's amount, level and pips with what the meter last showed, and turns the
 * differences into an ordered list of animation names. The first Update on point plays the whole
 * set-up, and leaving the point plays the off animation once and resets. The HUD has to call
 * TransitionEnded when a level transition finishes: while one counts as running, the next level
 * change skips its transition and plays the new level's own animation.
 */
#include "ui/views/HudHungerMeter.h"

#include <algorithm>
#include <cmath>

namespace {

std::string Prefixed(const char* stem, int player) {
    return std::string(player == 0 ? "P1_" : "P2_") + stem;
}

std::string LevelOn(int level, int player) {
    const char* stem = level == 2   ? "Gnawbrel_Bar_LVL02_On"
                       : level == 3 ? "Gnawbrel_Bar_LVL03_On"
                       : level == 4 ? "Gnawbrel_Bar_LVL04_On"
                                    : "Gnawbrel_Bar_LVL01_On";
    return Prefixed(stem, player);
}

}  // namespace

// Only single steps have a transition. A jump such as 1 to 3 gives kNone, and Update then plays
// the new level's own animation.
HudHungerMeter::Transition HudHungerMeter::TransitionFor(int from, int to) {
    if (from == 1 && to == 2) {
        return k1To2;
    }
    if (from == 2 && to == 3) {
        return k2To3;
    }
    if (from == 3 && to == 4) {
        return k3To4;
    }
    if (from == 4 && to == 3) {
        return k4To3;
    }
    if (from == 3 && to == 2) {
        return k3To2;
    }
    if (from == 2 && to == 1) {
        return k2To1;
    }
    return kNone;
}

std::string HudHungerMeter::AnimationFor(Transition kind, int level, int player) {
    switch (kind) {
        case k1To2:
            return Prefixed("Gnawbrel_Bar_LVL01_to_02", player);
        case k2To3:
            return Prefixed("Gnawbrel_Bar_LVL02_to_03", player);
        case k3To4:
            return Prefixed("Gnawbrel_Bar_LVL03_to_04", player);
        case k4To3:
            return Prefixed("Gnawbrel_Bar_LVL04_to_03", player);
        case k3To2:
            return Prefixed("Gnawbrel_Bar_LVL03_to_02", player);
        case k2To1:
            // Dropping to level 1 shows level 1 directly.
            return LevelOn(1, player);
        case kNone:
            break;
    }
    return LevelOn(level, player);
}

int HudHungerMeter::FillFrame(float amount, int level) {
    // An amount of 250.9 counts as 250 and gives frame 750. An amount of 1000 at level 2 gives 0,
    // which is raised to frame 1.
    const int whole = static_cast<int>(std::trunc(amount));
    if (whole == 1000 && level == 1) {
        return 1000;
    }
    return std::min(std::max(1000 - whole, 1), 1000);
}

std::string HudHungerMeter::Name(const char* stem, int player) const {
    return Prefixed(stem, player);
}

// mShownPips is left as it is, because the negative mShownLevel makes the next Update on point
// show the pips anyway.
void HudHungerMeter::Reset() {
    mShownLevel = -1;
    mTransitionRunning = false;
    mVeins = false;
    mGlow = false;
}

HudHungerMeter::Step HudHungerMeter::Update(bool onPoint, float amount, int level, int pips,
                                            int player) {
    Step step;
    if (!onPoint) {
        if (mShownLevel >= 0) {
            step.play.push_back(Name("Gnawbrel_Bar_Off", player));
            Reset();
        }
        return step;
    }
    step.fillFrame = FillFrame(amount, level);
    bool forcePips = false;
    if (mShownLevel < 0) {
        step.play.push_back(Name("Gnawbrel_Bar_On", player));
        step.play.push_back(LevelOn(level, player));
        // Veins and glow are reset before their checks below, so a meter that appears at level 2,
        // or full at level 1, still gets its on-animation later in the same list.
        step.play.push_back(Name("Gnawbrel_Veins_Off", player));
        step.play.push_back(Name("Gnawbrel_Bar_Glow_Reset", player));
        mTransitionRunning = false;
        mVeins = false;
        mGlow = false;
        mShownLevel = level;
        forcePips = true;
    } else if (level != mShownLevel) {
        const Transition kind = TransitionFor(mShownLevel, level);
        if (kind != kNone && !mTransitionRunning) {
            step.play.push_back(AnimationFor(kind, level, player));
            // The drop to level 1 plays that level's own animation, so no transition is marked as
            // running.
            mTransitionRunning = kind != k2To1;
        } else {
            step.play.push_back(LevelOn(level, player));
            mTransitionRunning = false;
        }
        mShownLevel = level;
    }
    if (forcePips || pips != mShownPips) {
        const int shown = std::min(std::max(pips, 0), 4);
        step.pipTexture = std::min(shown, 3);
        // Counts 3 and 4 share the last tooth name; the repeated entry keeps index 4 inside the
        // table.
        const char* tooth[] = {"Gnawbrel_Bar_Tooth_2", "Gnawbrel_Bar_Tooth_3",
                               "Gnawbrel_Bar_Tooth_4", "Gnawbrel_Bar_Tooth_5",
                               "Gnawbrel_Bar_Tooth_5"};
        step.play.push_back(Name(tooth[shown], player));
        mShownPips = shown;
    }
    const bool glow = amount >= 1000.0f && level == 1;
    if (glow && !mGlow) {
        step.play.push_back(Name("Gnawbrel_Bar_Glow_Animate", player));
    } else if (!glow && mGlow) {
        step.play.push_back(Name("Gnawbrel_Bar_Glow_Reset", player));
    }
    // Remembering the state makes the glow animations play on a change only, while step.glow
    // carries the state in each on-point step.
    mGlow = glow;
    step.glow = glow;
    if (level == 2 && !mVeins) {
        step.play.push_back(Name("Gnawbrel_Veins_Animate_On", player));
        mVeins = true;
    } else if (level != 2 && mVeins) {
        step.play.push_back(Name("Gnawbrel_Veins_Animate_Off", player));
        mVeins = false;
    }
    return step;
}
