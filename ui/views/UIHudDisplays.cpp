// The fight HUD's per-frame displays: timer, life bars, super and stun meters, assist lights,
// portraits, combo counters, the leader's data frames and the round pips. Each reads the scene's
// HUD component and touches a control only when what it shows changed (the point's bars excepted,
// which follow the bar animations every frame).
#include "ui/views/UIHudHandler.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <boost/shared_ptr.hpp>

#include "include_Z/Modes/AchieveTrophyManager.h"
#include "morvane/binary_reader.h"
#include "morvane/input_file.h"
#include "system/ShellDataHooks.h"
#include "system/ZOutput.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/Sprite.h"
#include "ui/runtime/View.h"
#include "ui/views/HudMarkers.h"
#include "ui/views/HudMatchTexts.h"
#include "ui/views/HudMeters.h"
#include "ui/views/ViewAnimations.h"
#include "ui/views/manager/HudQueries.h"
#include "ui/views/manager/HudState.h"
#include "ui/views/manager/MenuQueries.h"
#include "ui/views/manager/UISceneQueries.h"

namespace {

constexpr const char* kSayingsFile = "temp/UI/Common/InGame/comboSayings.ini";
// Taken off per update as a fraction of the bar, so a full trail with no red life under it needs
// 200 updates to empty.
constexpr float kTrailDrainPerFrame = 0.005f;

// Sides count from 0 and control names from 1: side 0 gives "P1".
std::string Player(int side) {
    return "P" + std::to_string(side + 1);
}

// Members 0 to 2 belong to the first side and 3 to 5 to the second. Member 4 gives "P2_F2": 4 / 3
// is side 1, and 4 % 3 + 1 is 2.
std::string Member(size_t i) {
    return Player(static_cast<int>(i / 3)) + "_F" + std::to_string(i % 3 + 1);
}

// The file's text; "" when it is found nowhere or cannot be read.
std::string ReadGameFile(const std::string& path) {
    const boost::shared_ptr<mv::input_file> file = ShellDataHooks::Get().BindFile(path);
    // A file over 1 MiB is treated like one that was not found, which bounds the allocation below.
    if (!file || file->size() > (1u << 20)) {
        return std::string();
    }
    std::string text(static_cast<size_t>(file->size()), '\0');
    const boost::shared_ptr<mv::binary_reader> reader = file->open_read(0);
    if (!reader) {
        return std::string();
    }
    mv::read_bytes(*reader, &text[0], text.size());
    return text;
}

}  // namespace

// Does nothing until the HUD is set up and has a view, so the displays below can use mView without
// checking it.
void UIHudHandler::Update(ZInput*) {
    if (!mHudReady || mView == nullptr) {
        return;
    }
    // A copy, so all displays of this frame work from the same facts even if one of them changes
    // the scene's HUD state.
    const HudFacts facts = Hud().facts;
    // The scene tells the top handler of a new display type; another screen may be on top
    // then (a pause menu, the fight file's loading), so the HUD also follows the type itself.
    if (Hud().displayType != mAppliedDisplayType) {
        ApplyDisplayType();
    }
    if (!mObjectiveAnims.empty()) {
        // The list's rows follow its scroll and strike animations frame by frame.
        PlaceObjectives();
    }
    UpdateTimer(facts);
    UpdateCharacterPortraits(facts);
    UpdateSuperPortraits(facts);
    UpdateDeathPortrait(facts);
    UpdateEnergyBars(facts);
    UpdateSuperBars(facts);
    UpdateUndizzyBars(facts);
    UpdateAssistIndicators(facts);
    UpdateLocationMarkers(facts);
    UpdateCombo(facts);
    UpdateLifeLeadDisplay(facts);
    UpdateHungerMeters(facts);
}

// HudTimer decides whether a redraw is due. Entry 0 of its digits is the tens and entry 1 the
// ones; the colour goes to the glow alone, while the overlay gets only its texture.
void UIHudHandler::UpdateTimer(const HudFacts& facts) {
    if (!mTimer.Update(facts.secondsLeft, facts.timerFrozen)) {
        return;
    }
    const char* glow[2] = {"timer_tens", "timer_ones"};
    const char* overlay[2] = {"timer_tens_overlay", "timer_ones_overlay"};
    for (size_t i = 0; i < 2; ++i) {
        const HudTimer::Digit& d = mTimer.Digits()[i];
        if (Dodov::Sprite* s = SpriteOf(mView, glow[i])) {
            s->SetTexture(d.glow.c_str(), 0, 0);
            s->SetColor(d.colour);
        }
        if (Dodov::Sprite* s = SpriteOf(mView, overlay[i])) {
            s->SetTexture(d.overlay.c_str(), 0, 0);
        }
    }
}

void UIHudHandler::UpdateCharacterPortraits(const HudFacts& facts) {
    for (size_t i = 0; i < facts.members.size(); ++i) {
        const HudMember& m = facts.members[i];
        // The name last shown is the change test, so a member's textures are set again only when
        // another fighter takes that place.
        if (!m.present || m.name == mShown[i].name) {
            continue;
        }
        mShown[i].name = m.name;
        const std::string p = Player(static_cast<int>(i / 3));
        // Places 0 and 3 are the points, which get the large portrait, the name and the symbol;
        // the other four get the eye portrait.
        if (i % 3 == 0) {
            // Drawn in the palette its fighter fights in where the scene holds that portrait.
            if (Dodov::Sprite* s = SpriteOf(mView, p + "_bigportrait")) {
                const std::string path = "Textures/HUD/character_" + m.name + "01.png";
                if (m.palettePortrait) {
                    // Flag 0x02 takes the texture from the scene by member number, counted from 1:
                    // the second side's point, index 3, asks for 4. The path is still passed
                    // along.
                    s->SetTexture(path.c_str(), 0x02, static_cast<unsigned>(i + 1));
                } else {
                    s->SetTexture(path.c_str(), 0, 0);
                }
            }
            if (Dodov::Sprite* s = SpriteOf(mView, p + "_name")) {
                s->SetTexture(("Textures/HUD/name_" + m.name + ".png").c_str(), 0, 0);
            }
            if (Dodov::Sprite* s = SpriteOf(mView, p + "_coin")) {
                s->SetTexture(("Textures/HUD/character_symbol_" + m.name + "01.png").c_str(), 0, 0);
            }
        } else if (Dodov::Sprite* s = SpriteOf(mView, Member(i) + "_eyeportrait")) {
            s->SetTexture(("Textures/HUD/eyes_" + m.name + "01.png").c_str(), 0, 0);
        }
    }
}

void UIHudHandler::MeasureBars() {
    // Measured against the HUD's root group, which waits off screen until the set-up: the
    // geometry is the same before and after it, so fragments spawn the same either way.
    const Dodov::Control* root = mView->GetControl("HUDRoot");
    const VectorMath::Vector2 rootAt =
        root != nullptr ? root->GetAbsolutePosition() : VectorMath::Vector2{0.0f, 0.0f};
    for (size_t i = 0; i < 6; ++i) {
        Dodov::Control* bar = mView->GetControl((Member(i) + "_energybar").c_str());
        if (bar == nullptr) {
            continue;
        }
        const size_t p = i % 3;
        // Widths are taken from the first side's bars and reused for the second, so the loop has
        // to visit members 0 to 2 first.
        if (i < 3) {
            mBars.width[p] = bar->GetSize().x;
        }
        VectorMath::Vector2 at = bar->GetAbsolutePosition();
        at.x -= rootAt.x;
        at.y -= rootAt.y;
        // The first side's origin is the bar's left edge, the second side's its right edge. A
        // second-side bar at x 700 with a width of 400 gets the origin 1100.
        mBars.originX[i] = at.x + (i > 2 ? mBars.width[p] : 0.0f);
        mBars.originY[i] = at.y;
        mBars.height[i] = bar->GetSize().y;
    }
    mBarsMeasured = true;
    Hud().lifeBars.SetBars(mBars);
}

// Runs the measurement, then hides both life dividers and restarts their idle counts, so they stay
// away until a point's life changes.
void UIHudHandler::SetupEnergyBars() {
    MeasureBars();
    for (int side = 0; side < 2; ++side) {
        Show(mView, Player(side) + "_F1_HealthDivide", false);
    }
    mDividerIdle = {};
}

// For each present member this works out three fractions, life, red life and the trailing bar, and
// holds the bar animations at the matching frames. What was drawn is kept in mShown for the next
// frame's comparison.
void UIHudHandler::UpdateEnergyBars(const HudFacts& facts) {
    for (size_t i = 0; i < facts.members.size(); ++i) {
        const HudMember& m = facts.members[i];
        if (!m.present) {
            continue;
        }
        const size_t team = i / 3;
        const std::string name = Member(i);
        const float life = m.LifeFraction(facts.fill[team]);
        // Red life as a fraction of the team's fill: with fill 1, 3000 red of 12000 maximum gives
        // 0.25. It is 0 for a knocked-out member, and the maxLife test also avoids a division by
        // zero.
        const float red = m.maxLife > 0.0f && life > 0.0f
                              ? facts.fill[team] * std::max(m.redLife, 0.0f) / m.maxLife
                              : 0.0f;
        MemberShown& shown = mShown[i];
        // The trailing bar: during a combo it only grows, afterwards it drains toward the red
        // life; a knocked-out assist drops it at once.
        float& trail = shown.trail;
        if (i % 3 != 0 && life <= 0.0f) {
            trail = 0.0f;
        } else if (red > trail || (m.hitsTaken >= 1 && life > 0.0f)) {
            trail = std::max(trail, red);
        } else {
            // Never falls below the red life: from 0.50 with red at 0.30 the next value is 0.495,
            // while 0.302 goes straight to 0.30. A knocked-out point drains this way too, whereas
            // an assist is emptied by the first branch.
            trail = std::max(trail - kTrailDrainPerFrame, red);
        }
        if (i % 3 == 0) {
            // Any change of the point's life shows the divider and restarts the count; it is
            // hidden on the fifth update in a row without a change.
            if (life != shown.life) {
                Show(mView, Player(static_cast<int>(team)) + "_F1_HealthDivide", true);
                mDividerIdle[team] = 0;
            } else if (++mDividerIdle[team] > 4) {
                Show(mView, Player(static_cast<int>(team)) + "_F1_HealthDivide", false);
            }
        }
        // Textures: gold while the team is perfect; in a one-on-one match of several rounds,
        // blue until the opponent is a round away from winning.
        int variant = 1;
        if (facts.perfect[team]) {
            variant = 2;
        } else if (facts.roundsToWin > 1 && facts.teamSizes[0] == 1 && facts.teamSizes[1] == 1) {
            // With two rounds to win, an opponent on 0 rounds gives variant 3 (0 < 1) and an
            // opponent on 1 round gives variant 1.
            variant = facts.roundsWon[1 - team] < facts.roundsToWin - 1 ? 3 : 1;
        }
        // Once the round has ended the textures stay as they are, and shown.variant with them, so
        // a change is picked up when roundEnd is 0 again.
        if (facts.roundEnd == 0 && variant != shown.variant) {
            shown.variant = variant;
            const std::string ending = "0" + std::to_string(variant) + ".png";
            // The point is recognised by its place in the list, but an assist's texture follows
            // its slot, so its bar may differ from what its index suggests.
            const char* kind = i % 3 == 0        ? "Energy_Bar_Main_Character"
                               : m.slot % 3 == 1 ? "Energy_Bar_Middle_Character"
                                                 : "Energy_Bar_Top_Character";
            if (Dodov::Sprite* s = SpriteOf(mView, name + "_energybar")) {
                s->SetTexture(("Textures/HUD/" + std::string(kind) + ending).c_str(), 0, 0);
            }
            if (Dodov::Sprite* s = SpriteOf(mView, name + "_bloodbar")) {
                s->SetTexture(("Textures/HUD/bloodbar_main" + ending).c_str(), 0, 0);
            }
        }
        // shown.red holds the trail drawn last, not the red life. Only assists are skipped when
        // nothing changed; a point always falls through to the drawing.
        if (life == shown.life && trail == shown.red && i % 3 != 0) {
            continue;
        }
        Hold(mView, name + "_HealthAnim", HudMeters::FrameForFraction(life));
        // While the trail is longer than the life it is drawn 0.01 further: life 0.40 with trail
        // 0.50 gives 0.51. The clamp below keeps a full trail at 1 instead of 1.01.
        const float drawn = life < trail ? trail + 0.01f : std::max(trail, life);
        Hold(mView, name + "_blackbarAnim",
             HudMeters::FrameForFraction(std::min(std::max(drawn, 0.0f), 1.0f)));
        if (i % 3 == 0) {
            Hold(mView, name + "_bloodbar2Anim", HudMeters::FrameForFraction(red));
        }
        shown.life = life;
        shown.red = trail;
    }
}

// One meter per side, made from the values of its three members. The glow is handled before the
// early exit, because it must still start or stop on a frame where the value itself has not
// changed.
void UIHudHandler::UpdateSuperBars(const HudFacts& facts) {
    for (int side = 0; side < 2; ++side) {
        const size_t s = static_cast<size_t>(side);
        std::array<float, 3> values{};
        std::array<bool, 3> present{};
        for (size_t p = 0; p < 3; ++p) {
            values[p] = facts.members[s * 3 + p].superValue;
            present[p] = facts.members[s * 3 + p].present;
        }
        const HudMeters::Super meter = HudMeters::SuperOf(values, present);
        const std::string prefix = Player(side);
        // The glow follows the value drawn last time: it runs while the meter is full.
        if (mSuperDrawn[s] == 500.0f) {
            // A negative id means no glow is running, so a meter that stays full starts it once.
            if (mSuperGlow[s] < 0) {
                mSuperGlow[s] =
                    ViewAnimations::Play(mView, (prefix + "_SuperMeter_FullGlow").c_str());
            }
        } else if (mSuperGlow[s] >= 0) {
            // Relies on Stop making the stored id negative; otherwise the off animation would
            // start again on every frame.
            ViewAnimations::Stop(mView, &mSuperGlow[s]);
            ViewAnimations::Play(mView, (prefix + "_SuperMeter_FullGlow_Off").c_str());
        }
        if (meter.value == mSuperDrawn[s]) {
            continue;
        }
        // A negative level is drawn as 0, which keeps the texture name and the segments valid.
        const int level = std::max(meter.level, 0);
        if (level != mSuperLevel[s]) {
            if (Dodov::Sprite* num = SpriteOf(mView, prefix + "_SuperNum")) {
                const std::string path =
                    "Textures/HUD/super_stock_numbers_0" + std::to_string(level) + ".png";
                num->SetTexture(path.c_str(), 0, 0);
            }
            // The completion effect is for a rise only; when the level drops, just the number
            // changes.
            if (level > mSuperLevel[s]) {
                ViewAnimations::Play(mView, (prefix + "_SuperBar_Complete").c_str());
            }
            mSuperLevel[s] = level;
        }
        // Entry 0 belongs to the controls numbered 1, hence the k - 1 below. All five are placed
        // on each change, so a jump over several levels leaves no stale segment.
        const std::array<HudMeters::Segment, 5> segments =
            HudMeters::SegmentsOf(level, meter.fraction);
        for (int k = 1; k <= 5; ++k) {
            const HudMeters::Segment& seg = segments[static_cast<size_t>(k - 1)];
            Hold(mView, prefix + "_SuperBar" + std::to_string(k) + "_Anim", seg.frame);
            Show(mView, prefix + "_SuperBar_" + std::to_string(k), seg.shown);
        }
        // Stored last, since the glow above reads it on the next update: a meter that fills in
        // this frame begins to glow one update later.
        mSuperDrawn[s] = meter.value;
    }
}

void UIHudHandler::UpdateUndizzyBars(const HudFacts& facts) {
    for (int side = 0; side < 2; ++side) {
        const size_t s = static_cast<size_t>(side);
        const HudMember& point = facts.members[s * 3];
        // An absent point or a limit of 0 gives the default, unfilled result and avoids dividing
        // by zero.
        const HudMeters::Stun stun = point.present && point.stunLimit > 0.0f
                                         ? HudMeters::StunOf(point.stun / point.stunLimit)
                                         : HudMeters::Stun();
        const std::string prefix = Player(side);
        // The stored id doubles as the on or off state, so each change of the glow plays one
        // animation and steady frames play none.
        if (stun.glow && mStunGlow[s] < 0) {
            mStunGlow[s] = ViewAnimations::Play(mView, (prefix + "_Stun_Glow_On").c_str());
        } else if (!stun.glow && mStunGlow[s] >= 0) {
            ViewAnimations::Stop(mView, &mStunGlow[s]);
            ViewAnimations::Play(mView, (prefix + "_Stun_Glow_Off").c_str());
        }
        if (stun.frame != mStunFrame[s]) {
            mStunFrame[s] = stun.frame;
            Hold(mView, prefix + "_Stun_Anim_On", stun.frame);
        }
    }
}

void UIHudHandler::UpdateAssistIndicators(const HudFacts& facts) {
    for (int side = 0; side < 2; ++side) {
        const size_t s = static_cast<size_t>(side);
        const HudMember& point = facts.members[s * 3];
        // The light is green only for a point that is present, alive and allowed to call; failing
        // one of these makes it red. The number is remembered, so the texture is set on changes
        // alone.
        const int may = point.present && point.life > 0.0f && point.mayCallAssist ? 1 : 0;
        if (may == mAssistLight[s]) {
            continue;
        }
        mAssistLight[s] = may;
        if (Dodov::Sprite* light = SpriteOf(mView, Player(side) + "_Assist")) {
            light->SetTexture(
                may != 0 ? "Textures/HUD/Light_Green01.png" : "Textures/HUD/Light_Red01.png", 0, 0);
        }
    }
}

// Each side's point and attacking assist get an arrow on "HUD_Combo" when they are nearly out
// of the view; a marker not shown waits off screen.
void UIHudHandler::UpdateLocationMarkers(const HudFacts& facts) {
    if (mComboView == nullptr) {
        return;
    }
    const auto fighter = [](const HudMember& m) {
        HudMarkers::Fighter f;
        f.present = m.present;
        f.x = m.cameraX;
        f.extentTop = m.extentTop;
        f.extentBottom = m.extentBottom;
        f.big = m.bigCharacter;
        f.thrown = m.beingThrown;
        f.noMarker = m.noMarker;
        f.zovodad = m.zovodad;
        f.markWhenVulnerable = m.markWhenVulnerable;
        f.assistAttacking = m.assistAttacking;
        f.invincible = m.invincible;
        return f;
    };
    HudMarkers::Fight fight;
    fight.view = {facts.viewLeft, facts.viewRight, facts.viewBottom, facts.viewTop};
    fight.matchState = facts.matchState;
    fight.superDarkens = facts.superDarkens;
    // Hiding is done by position, so the controls themselves stay enabled.
    const VectorMath::Vector2 away{-10000.0f, -10000.0f};
    for (int side = 0; side < 2; ++side) {
        const size_t s = static_cast<size_t>(side) * 3;
        // Two markers per side: one for the point, and one that the two assists share.
        const HudMarkers::Marker markers[2] = {
            HudMarkers::Point(fight, fighter(facts.members[s])),
            HudMarkers::Assist(fight, fighter(facts.members[s + 1]),
                               fighter(facts.members[s + 2]))};
        const char* groups[2] = {"_Marker_GRP_", "_Assist_GRP_"};
        for (size_t k = 0; k < 2; ++k) {
            const HudMarkers::Marker& m = markers[k];
            const std::string name = Player(side) + groups[k];
            const VectorMath::Vector2 at{m.x, m.y};
            // Each marker has a DOWN and an UP control and at most one of them is in view. A shown
            // marker with down set puts DOWN at its place and sends UP away; one that is not shown
            // sends both away.
            if (Dodov::Control* down = mComboView->GetControl((name + "DOWN").c_str())) {
                down->SetPosition(m.shown && m.down ? at : away);
            }
            if (Dodov::Control* up = mComboView->GetControl((name + "UP").c_str())) {
                up->SetPosition(m.shown && !m.down ? at : away);
            }
        }
    }
}

// Tens and hundreds start hidden and the ones are left alone. The sayings are parsed anew at each
// set-up; an unreadable file passes empty text to the parser.
void UIHudHandler::SetupCombo() {
    for (int side = 0; side < 2; ++side) {
        mCombo[static_cast<size_t>(side)].Reset();
        const std::string p = Player(side) + "_Combo_";
        for (const char* part : {"Tens", "Hundreds"}) {
            Show(mComboView, p + part, false);
            Show(mComboView, p + part + "_Back", false);
        }
    }
    mComboExitPending = {};
    mSayings.Parse(ReadGameFile(kSayingsFile));
}

// Per side: wait out a running exit, add up the hits the opponents have taken, let the counter
// compare that with the last total, then either start the exit with a closing quip or redraw the
// digits that changed.
void UIHudHandler::UpdateCombo(const HudFacts& facts) {
    static const char* const kPositions[3] = {"Ones", "Tens", "Hundreds"};
    for (int side = 0; side < 2; ++side) {
        const size_t s = static_cast<size_t>(side);
        const std::string prefix = Player(side);
        const std::string hide = prefix + "_Combo_HideAnim";
        // A reference into the scene's HUD state, because Total takes its address.
        int32_t& live = Hud().comboTotals[s];
        if (mComboHide[s] >= 0) {
            // A new combo while the counter leaves: jump its exit to the end.
            if (mComboExitPending[s] && live > 1) {
                ViewAnimations::Stop(mComboView, &mComboHide[s]);
                mComboHide[s] = ViewAnimations::Play(mComboView, hide.c_str(), 60, 0);
                ViewAnimations::Play(mView, hide.c_str(), 60, 0);
            }
            // Nothing is counted or drawn for this side while its exit is running, so the last
            // number leaves intact.
            continue;
        }
        std::array<HudComboCounter::Opponent, 3> opponents{};
        for (size_t p = 0; p < 3; ++p) {
            // A side's combo is measured on the other side: for side 0 these are members 3 to 5.
            const HudMember& o = facts.members[(1 - s) * 3 + p];
            opponents[p] = {o.present, o.hitsTaken, o.comboSerial};
        }
        const int32_t total = HudComboCounter::Total(opponents, &mComboSerials[s], &live);
        const HudComboCounter::Step step = mCombo[s].Update(total);
        if (step.ended) {
            int index = -1;
            const std::string quip = mSayings.Quip(step.finalCount, &index);
            AchieveTrophyManager::CheckComboQuip(index, 0);
            // The label and its backer get the same words, or the text would not match the copy
            // behind it.
            for (const char* label : {"_Combo_Label", "_Combo_Label Backer"}) {
                if (Dodov::Label* l = LabelOf(mComboView, prefix + label)) {
                    l->SetText(quip.c_str());
                }
            }
            // The exit plays in both views but only the combo view's id is kept, so that one
            // decides when the counter is free again.
            mComboHide[s] = ViewAnimations::Play(mComboView, hide.c_str());
            ViewAnimations::Play(mView, hide.c_str());
            mComboExitPending[s] = true;
            // The digits are not redrawn on the frame a combo ends, so the final number stays up
            // during the exit.
            continue;
        }
        if (step.started) {
            ViewAnimations::Play(mComboView, (prefix + "_Combo_ShowAnim").c_str());
            ViewAnimations::Play(mView, (prefix + "_Combo_ShowAnim").c_str());
        }
        if (step.redraw[0] || step.redraw[1] || step.redraw[2]) {
            // The number the three digits show (units, tens, hundreds; -1 is a blank digit).
            const std::array<int, 3>& shown = mCombo[s].Shown();
            // Blanks count as 0: digits of 7, 2 and -1 give 0 * 100 + 2 * 10 + 7 = 27.
            const int value =
                std::max(shown[2], 0) * 100 + std::max(shown[1], 0) * 10 + std::max(shown[0], 0);
            AchieveTrophyManager::CheckFundedTrophy(value);
        }
        for (int p = 0; p < 3; ++p) {
            if (!step.redraw[static_cast<size_t>(p)]) {
                continue;
            }
            const std::string name = prefix + "_Combo_" + kPositions[p];
            // Tens appear from a total of 10 and hundreds from 100, each with its backing. The
            // ones are never switched here, and display type 2 leaves the visibility of the others
            // alone.
            if (p > 0 && Hud().displayType != 2) {
                const bool shown = total > (p == 1 ? 9 : 99);
                Show(mComboView, name, shown);
                Show(mComboView, name + "_Back", shown);
            }
            // A blank digit still gets a texture, that of 0, so its name is valid even while the
            // control is hidden.
            const int digit = std::max(mCombo[s].Shown()[static_cast<size_t>(p)], 0);
            const std::string base = "Textures/HUD/combo_number_0" + std::to_string(digit);
            if (Dodov::Sprite* d = SpriteOf(mComboView, name)) {
                d->SetTexture((base + "_color.png").c_str(), 0, 0);
            }
            if (Dodov::Sprite* b = SpriteOf(mComboView, name + "_Back")) {
                b->SetTexture((base + "_black.png").c_str(), 0, 0);
            }
            if (step.appeared[static_cast<size_t>(p)]) {
                ViewAnimations::Play(mComboView, (prefix + "_Combo_Align" + kPositions[p]).c_str());
            }
        }
    }
}

void UIHudHandler::UpdateLifeLeadDisplay(const HudFacts& facts) {
    // The leader is frozen once the round is over.
    if (facts.roundEnd != 0) {
        return;
    }
    float ratio[2] = {0.0f, 0.0f};
    for (size_t side = 0; side < 2; ++side) {
        float life = 0.0f;
        float most = 0.0f;
        for (size_t p = 0; p < 3; ++p) {
            const HudMember& m = facts.members[side * 3 + p];
            if (m.present) {
                life += std::max(m.life, 0.0f);
                most += std::max(m.maxLife, 0.0f);
            }
        }
        // The team's life is one sum: members at 3000 of 4000 and 0 of 4000 give 0.375. Absent
        // members count on neither side of the division, and a team without any maximum gets 0.
        ratio[side] = most > 0.0f ? life / most : 0.0f;
    }
    // Both stay false when the sides are level, so there may be no leader. In a fight by downs the
    // rounds won come first, and life decides only when they are equal.
    std::array<bool, 2> leader{};
    if (facts.downsFight && facts.roundsWon[0] != facts.roundsWon[1]) {
        leader[facts.roundsWon[0] > facts.roundsWon[1] ? 0 : 1] = true;
    } else if (ratio[0] != ratio[1]) {
        leader[ratio[0] > ratio[1] ? 0 : 1] = true;
    }
    if (leader == mLeader) {
        return;
    }
    // A change of leader withdraws both sides' frames, including a show still in progress;
    // ShowWinCount brings a frame back with its new text.
    for (int side = 0; side < 2; ++side) {
        const size_t s = static_cast<size_t>(side);
        ViewAnimations::Stop(mView, &mDataFrameShow[s]);
        ViewAnimations::Stop(mView, &mDataFrameHide[s]);
        mDataFrameHide[s] =
            ViewAnimations::Play(mView, (Player(side) + "_Data_Frame_HideAnim").c_str());
    }
    mLeader = leader;
}

// The wording depends on whether the side leads, on its games won and on the tournament mode.
// Without the label nothing is played either.
void UIHudHandler::ShowWinCount(int side) {
    const size_t s = static_cast<size_t>(side);
    const HudFacts& facts = Hud().facts;
    Dodov::Label* label = LabelOf(mView, Player(side) + " Match Win");
    if (label == nullptr) {
        return;
    }
    const int won = facts.gamesWon[s];
    const HudMatchTexts::WinCount w =
        HudMatchTexts::ForWinCount(mLeader[s], won, false, facts.tournamentMode);
    if (w.formatted) {
        // Local writable copies, because SetFormattedText is handed pointers to their characters.
        // The count goes in as text.
        std::string pattern = w.text;
        std::string number = std::to_string(won);
        label->SetFormattedText(&pattern[0], &number[0]);
    } else {
        label->SetText(w.text.c_str());
    }
    label->mEnabled = true;
    label->SetColor(0xFFFFFFFFu);
    mDataFrameShow[s] =
        ViewAnimations::Play(mView, (Player(side) + "_Data_Frame_ShowAnim").c_str());
}

// Brings the number of round frames and win pips in line with the facts, adding or removing only
// the difference, so it can be called again after each round.
void UIHudHandler::SetupWinPips() {
    // The templates are in place once the HUD is set up.
    if (mView == nullptr || !mHudReady) {
        return;
    }
    const HudFacts& facts = Hud().facts;
    // A count of 0 keeps the number of rounds known from before.
    if (facts.rounds > 0) {
        mRounds = facts.rounds;
    }
    // With fewer than two rounds the shown wins are not updated, and the frames below keep their
    // present number.
    if (mRounds >= 2) {
        mShownWins = facts.roundsWon;
    }
    // Frames, one per round, then a pip per round won; each a copy of its template.
    const char* frameTemplates[2] = {"P1 Win Pip Frame 2", "P2 Win Pip Frame 1"};
    const char* pipTemplates[2] = {"P1 Round Win 1", "P2 Round Win"};
    for (size_t side = 0; side < 2; ++side) {
        // The first side's row grows to the left and the second side's to the right, both away
        // from the template.
        const float toward = side == 0 ? -1.0f : 1.0f;
        const struct {
            std::vector<std::unique_ptr<Dodov::Sprite>>* list;
            const char* templ;
            size_t wanted;
            float step;
            bool samePlace;
        } kinds[2] = {{&mPipFrames[side], frameTemplates[side],
                       mRounds >= 2 ? static_cast<size_t>(mRounds) : mPipFrames[side].size(),
                       mPipFrameSpacing, false},
                      {&mWinPips[side], pipTemplates[side],
                       static_cast<size_t>(std::max(mShownWins[side], 0)), mWinPipSpacing, true}};
        for (const auto& kind : kinds) {
            Dodov::Sprite* templ = SpriteOf(mView, kind.templ);
            if (templ == nullptr) {
                continue;
            }
            size_t made = 0;
            while (kind.list->size() != kind.wanted) {
                if (kind.list->size() > kind.wanted) {
                    // The view is given only a raw pointer and the list owns the sprite, so it
                    // leaves the view before pop_back destroys it.
                    mView->RemoveControl(kind.list->back().get());
                    kind.list->pop_back();
                    continue;
                }
                auto sprite = std::make_unique<Dodov::Sprite>();
                mView->AddControl(sprite.get());
                // Frames made in one call are laid out at 0, 1, 2 steps from the template. A pip
                // goes to the place of the newest win: the first at 0 steps, the second at 1.
                // Several pips made in one call share that place.
                const float k = kind.samePlace ? static_cast<float>(kind.wanted) - 1.0f
                                               : static_cast<float>(made++);
                VectorMath::Vector2 at = templ->GetAbsolutePosition();
                at.x += toward * k * kind.step;
                sprite->SetPosition(at);
                sprite->SetSize(templ->GetSize());
                sprite->SetTexture(static_cast<unsigned>(templ->GetTexture()), 0, 0);
                kind.list->push_back(std::move(sprite));
            }
        }
    }
}

// Each sprite is taken out of the view before the list is cleared, since the view would otherwise
// keep pointers to destroyed controls.
void UIHudHandler::ClearWinPips() {
    for (size_t side = 0; side < 2; ++side) {
        for (auto* list : {&mWinPips[side], &mPipFrames[side]}) {
            for (const std::unique_ptr<Dodov::Sprite>& sprite : *list) {
                if (mView != nullptr) {
                    mView->RemoveControl(sprite.get());
                }
            }
            list->clear();
        }
    }
}

void UIHudHandler::SetupGamertags() {
    const HudFacts& facts = Hud().facts;
    // Without writeTags the labels keep whatever they show.
    if (!facts.writeTags) {
        return;
    }
    // Online the players' own names; offline the replay's (the scene's facts hold them).
    const bool online = mMenus.IsOnlineFight();
    for (int side = 0; side < 2; ++side) {
        const std::string name =
            online ? mHudQueries.OnlinePlayerName(side) : facts.tagNames[static_cast<size_t>(side)];
        if (Dodov::Label* tag = LabelOf(mView, Player(side) + " Gamertag")) {
            tag->SetReallyRawText(name.c_str());
            tag->SetDropShadow(static_cast<int>(0xDEADBEEFu));
        }
    }
}

// Resets both meters and records which sides have a present member that carries hunger.
// UpdateHungerMeters skips the other sides, so this has to run again whenever the members change.
void UIHudHandler::SetupHungerMeters(const HudFacts& facts) {
    for (size_t side = 0; side < 2; ++side) {
        ViewAnimations::Play(mView, (Player(static_cast<int>(side)) + "_Gnawbrel_Bar_Off").c_str());
        mHunger[side].Reset();
        mHungerTransition[side] = -1;
        mHasHungerCarrier[side] = false;
        for (size_t p = 0; p < 3; ++p) {
            const HudMember& m = facts.members[side * 3 + p];
            mHasHungerCarrier[side] = mHasHungerCarrier[side] || (m.present && m.carriesHunger);
        }
    }
}

void UIHudHandler::UpdateHungerMeters(const HudFacts& facts) {
    static const char* const kBars[2][4] = {
        {"Textures/HUD/Gnawbrel/Energy_LVL02.png", "Textures/HUD/Gnawbrel/Energy_LVL02_3.png",
         "Textures/HUD/Gnawbrel/Energy_LVL02_4.png", "Textures/HUD/Gnawbrel/Energy_LVL02_5.png"},
        {"Textures/HUD/Gnawbrel/Energy_LVL02_Right.png",
         "Textures/HUD/Gnawbrel/Energy_LVL02_Right_3.png",
         "Textures/HUD/Gnawbrel/Energy_LVL02_Right_4.png",
         "Textures/HUD/Gnawbrel/Energy_LVL02_Right_5.png"}};
    for (int side = 0; side < 2; ++side) {
        const size_t s = static_cast<size_t>(side);
        if (!mHasHungerCarrier[s]) {
            continue;
        }
        // The meter follows the current point: with an assist as the only carrier the side is
        // still updated, but is told that its point carries none.
        const HudMember& point = facts.members[s * 3];
        const HudHungerMeter::Step step =
            mHunger[s].Update(point.present && point.carriesHunger, point.hungerAmount,
                              point.hungerLevel, point.ravenousPips, side);
        for (const std::string& animation : step.play) {
            const int64_t id = ViewAnimations::Play(mView, animation.c_str());
            // Only a change between levels, known by "_to_" in its name, has its id kept; if a
            // step plays several, the last one counts.
            if (animation.find("_to_") != std::string::npos) {
                mHungerTransition[s] = id;
            }
        }
        // A negative level means no bar is up, so neither the fill nor the pips are touched.
        if (mHunger[s].ShownLevel() < 0) {
            continue;
        }
        Hold(mView, Player(side) + "_Gnawbrel_Bar_Animate_Transparent", step.fillFrame);
        // A negative value leaves the texture alone; otherwise it picks one of the side's four
        // entries and must stay within 0 to 3.
        if (step.pipTexture >= 0) {
            const std::string bar = std::to_string(side + 1) + "P_Gnawbrel_Energy_Bar_LVL02";
            if (Dodov::Sprite* sprite = SpriteOf(mView, bar)) {
                sprite->SetTexture(kBars[s][step.pipTexture], 0, 0);
            }
        }
    }
}

// A point's super slides its portraits in on the side it faces from (facing right: player 1's
// side), whoever owns it, and out again when the super's darkness ends.
void UIHudHandler::UpdateSuperPortraits(const HudFacts& facts) {
    // The name to show on each side, empty for none. At most one side is filled, because there is
    // one superMember at a time.
    std::array<std::string, 2> wanted{};
    if (facts.superMember >= 0 && facts.superMember < 6) {
        const HudMember& m = facts.members[static_cast<size_t>(facts.superMember)];
        wanted[facts.superFacingRight ? 0 : 1] = m.present ? m.name : std::string();
    }
    for (int side = 0; side < 2; ++side) {
        const size_t s = static_cast<size_t>(side);
        // Comparing names means an animation starts only when a portrait comes, goes or changes to
        // another fighter.
        if (wanted[s] == mSuperShown[s]) {
            continue;
        }
        mSuperShown[s] = wanted[s];
        const std::string p = Player(side);
        // A portrait that is still leaving is cut short first, so the exit does not run on against
        // the new entrance.
        if (mSuperOut[s] >= 0) {
            ZOutputFunc("Force stopping OUT anim for player %d\n", side + 1);
            ViewAnimations::Stop(mView, &mSuperOut[s]);
        }
        if (wanted[s].empty()) {
            ZOutputFunc("Beginning OUT anim for Player %d\n", side + 1);
            mSuperOut[s] = ViewAnimations::Play(mView, (p + "_Super_Anim_Out").c_str());
            continue;
        }
        if (mSuperIn[s] >= 0) {
            ZOutputFunc("Force stopping IN anim for player %d\n", side + 1);
            ViewAnimations::Stop(mView, &mSuperIn[s]);
        }
        ZOutputFunc("Beginning IN anim for Player %d\n", side + 1);
        mSuperIn[s] = ViewAnimations::Play(mView, (p + "_Super_Anim_In").c_str());
        // The fighter's super-flash card where the scene holds one, else its HUD portrait.
        const HudMember& m = facts.members[static_cast<size_t>(facts.superMember)];
        const std::string portrait = "Textures/HUD/character_" + wanted[s] + "01.png";
        for (const char* face : {"_Face01", "_Face02", "_Face03"}) {
            if (Dodov::Sprite* sprite = SpriteOf(mView, p + face)) {
                if (m.superCard) {
                    sprite->SetTexture(0xFFFFFFFFu, 0x04,
                                       static_cast<unsigned>(facts.superMember + 1));
                } else {
                    sprite->SetTexture(portrait.c_str(), 0, 0);
                }
            }
        }
    }
}

// Removes each sprite from the view it was added to, the overlay from the HUD and the card from
// the combo view, before destroying it. Calling it with nothing attached does no harm.
void UIHudHandler::DetachDeathPortrait() {
    if (mDeathOverlay && mView != nullptr) {
        mView->RemoveControl(mDeathOverlay.get());
    }
    if (mDeathCardSprite && mComboView != nullptr) {
        mComboView->RemoveControl(mDeathCardSprite.get());
    }
    mDeathOverlay.reset();
    mDeathCardSprite.reset();
}

// The loser's card sweeps across the fight over a full-screen overlay, both drawn with the
// scene's knock-out textures (render flag 0x40: the card of the member's slot, 100 the overlay).
void UIHudHandler::UpdateDeathPortrait(const HudFacts& facts) {
    // The stored id alone does not show that the result is still playing, so the view is asked
    // whether an animation is active under it.
    const bool winRunning =
        mRoundResultAnim >= 0 && mRoundWin != nullptr &&
        mRoundWin->GetActiveAnimationName(static_cast<uint32_t>(mRoundResultAnim)) != nullptr;
    // A fight by downs goes on after a knock-out below match point (the scene's down state, 8):
    // the downed point's card sweeps as at a round's knock-out, and the round's result waits for
    // the round's real end.
    constexpr int kMatchStateDown = 8;
    int roundEnd = facts.roundEnd;
    const bool down = facts.downsFight && facts.matchState == kMatchStateDown && roundEnd == 0;
    if (down) {
        // Translates a down into the codes of a round's end: 4 when the second side's point has no
        // life left, else 5 for the first side's, else 0. If both are out, 4 wins.
        roundEnd = facts.members[3].life <= 0.0f ? 4 : facts.members[0].life <= 0.0f ? 5 : 0;
    }
    // Code 4 makes the second side's point, member 3, the loser; every other value selects member
    // 0, whose flag is then passed along.
    const int loser = roundEnd == 4 ? 3 : 0;
    HudDeathCard::Step step = mDeathCard.Update(
        roundEnd, facts.members[static_cast<size_t>(loser)].deathCardFlipped, winRunning);
    if (step.attach) {
        // Remembered when the card is attached, because its sweep may outlast the down state. The
        // line below then holds back the win animation for the whole of that card.
        mDeathCardForDown = down;
    }
    step.startFightWin = step.startFightWin && !mDeathCardForDown;
    if (step.detach) {
        DetachDeathPortrait();
    }
    // Comes after the detach above, so a finished card is still cleaned up.
    if (!step.active || mComboView == nullptr) {
        return;
    }
    // A card that is still attached is removed first, so a second knock-out does not leave two
    // sets of sprites in the views.
    if (step.attach) {
        DetachDeathPortrait();
        mDeathOverlay = std::make_unique<Dodov::Sprite>();
        mView->AddControl(mDeathOverlay.get());
        mDeathOverlay->SetPosition(VectorMath::Vector2{0.0f, 0.0f});
        mDeathOverlay->SetSize(VectorMath::Vector2{1280.0f, 720.0f});
        mDeathOverlay->SetTexture(0xFFFFFFFFu, 0x40, 100);
        mDeathOverlay->SetUVsUnclamped(0.0f, 0.0f, 1.0f, 1.0f);
        mDeathCardSprite = std::make_unique<Dodov::Sprite>();
        mComboView->AddControl(mDeathCardSprite.get());
        mDeathCardSprite->SetTexture(0xFFFFFFFFu, 0x40,
                                     static_cast<unsigned>(step.loserMember + 1));
        mDeathCardSprite->SetUVs(0.0f, 0.0f, 1.0f, 1.0f);
    }
    // A step can be active without sprites, for instance when the combo view was missing at the
    // moment of attaching.
    if (!mDeathOverlay || !mDeathCardSprite) {
        return;
    }
    // The alpha goes into the top byte over white: 128 gives 0x80FFFFFF, so the texture keeps its
    // own colours and only fades.
    mDeathOverlay->SetColor((static_cast<uint32_t>(step.overlayAlpha) << 24) | 0x00FFFFFFu);
    mDeathCardSprite->SetPosition(VectorMath::Vector2{step.cardX, step.cardY});
    mDeathCardSprite->SetSize(VectorMath::Vector2{step.cardWidth, step.cardHeight});
    mDeathCardSprite->SetColor((static_cast<uint32_t>(step.cardAlpha) << 24) | 0x00FFFFFFu);
    if (step.startFightWin) {
        StartFightWinAnimation();
    }
}
