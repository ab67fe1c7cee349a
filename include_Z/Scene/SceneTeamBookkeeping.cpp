// Per-frame bookkeeping of the fight step: each side's shared facts in its characters' slots
// (point position, assist permission and readiness, team positions, red-life limits), the tag
// requests and the end-of-round flag of every character, and the scene-wide effect amounts the
// camera, the renderer and the music read. The amounts are computed in every frame, re-simulated
// ones included, so a savestate's copy of them matches a straight run; only handing them to the
// sound layer waits for frames that are not re-simulated.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Scene/Scene.h"
#include "include_Z/Sound/SoundEffect.h"
#include "system/DJB2Hash.h"

#include "morvane/poison_clock.h"

using namespace FighterSlots;

namespace {

constexpr int kAssistOK = 28;
constexpr int kRoundOver = 30;
constexpr int kPointX = 31;
constexpr int kPointY = 32;
constexpr int kPointFacing = 33;
constexpr int kPointAssistLock = 34;
constexpr int kTeamPos = 26;
constexpr int kInvincibleLowBits = 7;
// THROWTECHTIME above this is shared by every assist locked out of its snap-out.
constexpr float kSnapoutLockShareAbove = 295.0f;

struct Tags {
    uint32_t snapoutLockTimeOK = DJB2Hash("SnapoutLockTimeOK");
    uint32_t snapOut = DJB2Hash("SnapOut");
    uint32_t tembrelEffectOK = DJB2Hash("TembrelEffectOK");
    uint32_t offscreenIdle = DJB2Hash("OffscreenIdle");
    uint32_t hitstun = DJB2Hash("Hitstun");
    uint32_t ysolde = DJB2Hash("Ysolde");
};

const Tags& T() {
    static const Tags tags;
    return tags;
}

bool IsNamed(const ZSprite* s, uint32_t hash) {
    return s->mSlots.GetAsHashCurrentValueOf(MYNAME) == hash;
}

// A missing character counts as dead, so a false result also proves that the pointer is not null.
// The negated comparison treats zero and negative life alike.
bool Dead(const ZSprite* s) {
    return s == nullptr || !(s->Slot(LIFEBAR) > 0.0f);
}

}  // namespace

// Works on one side, 0 or 1, whose point stands at position side * 3 with the assists at the next
// two positions. Either assist may be missing, but without a point the whole step is skipped and
// the slots keep their last values. The point's position and facing are read once at the start, so
// all members get the same values.
void Scene::UpdateTeam(int side) {
    ZSprite* point = GetPlayerByNum(side * 3);
    if (point == nullptr) {
        return;
    }
    const size_t sideIndex = static_cast<size_t>(side);
    const int_point_struct at = point->getPosition();
    const float facing = point->Slot(FACINGDIR);
    const std::array<ZSprite*, 2> assists{
        {GetPlayerByNum(side * 3 + 1), GetPlayerByNum(side * 3 + 2)}};
    const auto setPointValues = [&](ZSprite* s) {
        s->SetSlot(kPointX, static_cast<float>(at.x));
        s->SetSlot(kPointY, static_cast<float>(at.y));
        s->SetSlot(kPointFacing, facing);
    };

    // Finds the longest THROWTECHTIME among the assists in a tagged state. With 300 and 296 both
    // end up at 300; with 290 and 280 nothing is shared, because 290 does not exceed 295.
    float lockMax = 0.0f;
    for (ZSprite* a : assists) {
        if (a == nullptr) {
            continue;
        }
        if (a->CurrentStateHasTag(T().snapoutLockTimeOK)) {
            lockMax = std::max(lockMax, a->Slot(THROWTECHTIME));
        }
        setPointValues(a);
    }
    if (lockMax > kSnapoutLockShareAbove) {
        for (ZSprite* a : assists) {
            if (a != nullptr && a->CurrentStateHasTag(T().snapoutLockTimeOK) &&
                a->Slot(THROWTECHTIME) < lockMax) {
                a->SetSlot(THROWTECHTIME, lockMax);
            }
        }
    }

    int permission = point->GetAssistPermissions();
    // Only the value 1 is withdrawn once the side has used its assist in the combo; other
    // permissions pass through unchanged.
    if (permission == 1 && mFight.mAssistUsedInCombo[sideIndex]) {
        permission = 0;
    }
    // One living assist that is not ready holds back the whole side, while dead or missing ones
    // have no say.
    bool anyLiving = false;
    bool allLivingReady = true;
    for (ZSprite* a : assists) {
        if (a != nullptr) {
            a->SetSlot(kPointAssistLock, static_cast<float>(permission));
        }
        if (!Dead(a)) {
            anyLiving = true;
            allLivingReady = allLivingReady && a->Slot(ASSISTREADY) != 0.0f;
        }
    }
    point->SetSlot(kPointAssistLock, static_cast<float>(permission));
    const bool ok = anyLiving && allLivingReady;
    // The point can tell "no living assist" (-1) from "not ready" (0). The assists below get 0 in
    // both cases.
    point->SetSlot(kAssistOK, !anyLiving ? -1.0f : (ok ? 1.0f : 0.0f));
    // Comes after the permission was read above, so this frame's value is already settled.
    point->ClearExternalAssistLock();
    for (ZSprite* a : assists) {
        if (a != nullptr) {
            a->SetSlot(kAssistOK, ok ? 1.0f : 0.0f);
            a->ClearExternalAssistLock();
        }
    }
    setPointValues(point);

    const int opponents = mTeamSizes[1 - sideIndex];
    // Reached only when the point stands alone; with an assist present, even a dead one, red life
    // is left as it is.
    if (assists[0] == nullptr && assists[1] == nullptr) {
        const bool ysolde = IsNamed(point, T().ysolde);
        const float life = point->Slot(LIFEBAR);
        if (ysolde || (mTeamSizes[0] <= 1 && mTeamSizes[1] <= 1)) {
            // Nothing to tag out to: no life comes back.
            point->SetSlot(REDLIFE, life);
            if (ysolde && life < point->DefaultSlot(LIFEBAR)) {
                mFight.mPerfect[sideIndex] = false;
            }
        } else {
            // Caps how much red life stays above the current life. With life 5000 and a default of
            // 12000 the cap is 11000 against two opponents, and 9000 against one or three. The
            // minimum only ever lowers the slot.
            const float share = opponents == 2 ? 0.5f : 1.0f / 3.0f;
            const float cap =
                static_cast<float>(point->SlotInt(LIFEBAR)) + share * point->DefaultSlot(LIFEBAR);
            point->SetSlot(REDLIFE, std::min(point->Slot(REDLIFE), cap));
        }
    }

    // Settles red life when a snap-out connects: the point must be in the tagged state, throwing,
    // holding a victim and in its super flash. It follows the cap above, so the capped red life is
    // what gets converted.
    ZSprite* victim = point->GetHeldVictim();
    if (point->CurrentStateHasTag(T().snapOut) && point->Slot(THROWING) != 0.0f &&
        victim != nullptr && point->Slot(SUPERFLASH) != 0.0f) {
        if (mTeamSizes[sideIndex] == 1 && !IsNamed(point, T().ysolde)) {
            // A lone point wins back part of its red life. With life 3000 and red life 6000, two
            // thirds for a victim on point gives 5000, and one third for another victim gives
            // 4000. Both slots then get that value, which uses up the rest.
            const float share = victim->Slot(ISPOINT) > 0.0f ? 2.0f / 3.0f : 1.0f / 3.0f;
            const float life = static_cast<float>(point->SlotInt(LIFEBAR)) +
                               share * std::max(0.0f, point->Slot(REDLIFE) - point->Slot(LIFEBAR));
            point->SetSlot(LIFEBAR, life);
            point->SetSlot(REDLIFE, life);
        } else if (const ZSprite* owner = victim->GetLeader()) {
            // The victim's side comes from its leader's player number. If that side has a single
            // member, the victim loses its red life instead.
            const int ownerSide = owner->SlotInt(PLAYERNUM) == 1 ? 0 : 1;
            if (mTeamSizes[static_cast<size_t>(ownerSide)] == 1 && !IsNamed(owner, T().ysolde)) {
                victim->SetSlot(REDLIFE, victim->Slot(LIFEBAR));
            }
        }
    }

    // With both assists alive the positions read 0, 1 and 2. If one is dead or missing, the
    // survivor gets 1.5, and a dead one still present gets -1 or -2 by its place.
    point->SetSlot(kTeamPos, 0.0f);
    const bool dead1 = Dead(assists[0]);
    const bool dead2 = Dead(assists[1]);
    if (assists[0] != nullptr) {
        assists[0]->SetSlot(kTeamPos, dead1 ? -1.0f : (dead2 ? 1.5f : 1.0f));
    }
    if (assists[1] != nullptr) {
        assists[1]->SetSlot(kTeamPos, dead2 ? -2.0f : (dead1 ? 1.5f : 2.0f));
    }
}

// Handles each character's pending tag, then its end-of-round flag, then its share of the tembrel
// inputs. In `tembrel` this only ever raises trigger and assistHurt and lowers assistsAway, so the
// caller must supply the starting values.
void Scene::UpdateCharacterRequests(TembrelInputs* tembrel) {
    // Taken before any tag-in reorders the team positions, so each character is seen once.
    std::array<ZSprite*, kNumSlots> characters{};
    for (int position = 0; position < kNumSlots; ++position) {
        characters[static_cast<size_t>(position)] = GetPlayerByNum(position);
    }
    const bool disconnect = mFight.mRoundResult == ROUND_RESULT_DISCONNECT;
    for (int position = 0; position < kNumSlots; ++position) {
        ZSprite* s = characters[static_cast<size_t>(position)];
        if (s == nullptr) {
            continue;
        }
        const float tagTo = s->Slot(TAGTO);
        // A request waits in TAGTO during hit pause, or while a super flash other than the
        // character's own freezes it. The slot is cleared only after the switch, so a waiting
        // request is tried again in a later frame.
        if (tagTo != 0.0f &&
            (mFight.mSuperFlashOwner == s->mIndex || s->mSuperFlashFrozenMask == 0) &&
            s->Slot(HITPAUSE) == 0.0f) {
            // The number counts from 1 and its sign is a separate flag: -2 asks for index 1 with
            // the flag set.
            const int to = static_cast<int>(tagTo);
            SwitchPointChar(s->SlotInt(PLAYERNUM) - 1, std::abs(to) - 1, to < 0,
                            s->Slot(ISPOINT) == 0.0f);
            s->SetSlot(TAGTO, 0.0f);
        }
        // Read after the switch above, so the rest of the loop sees the character's present role.
        const bool isPoint = s->Slot(ISPOINT) > 0.0f;
        // Ends up as 1 when the round is over, -1 for a point at the start or in the down states,
        // and 0 otherwise. Characters off point get their 1 only once the files are reported as in
        // memory.
        float roundOver = 0.0f;
        if (mFight.mMatchState >= MATCH_STATE_ROUND_OVER || disconnect) {
            if (isPoint || AsyncIO::HasEntiretyOfFilesInMemory()) {
                roundOver = 1.0f;
            }
        } else if (mFight.mMatchState <= MATCH_STATE_FIGHT_START ||
                   (mFight.mMatchState >= MATCH_STATE_DOWN &&
                    mFight.mMatchState <= MATCH_STATE_DOWN_RESUME)) {
            roundOver = isPoint ? -1.0f : 0.0f;
        }
        s->SetSlot(kRoundOver, roundOver);

        const size_t side = s->SlotInt(PLAYERNUM) == 1 ? 0 : 1;
        if (isPoint) {
            if (s->CurrentStateHasTag(T().tembrelEffectOK) || !(s->Slot(LIFEBAR) > 0.0f)) {
                tembrel->trigger[side] = true;
            }
        } else {
            // A single member outside the tagged idle state is enough to clear the flag for its
            // side.
            if (!s->CurrentStateHasTag(T().offscreenIdle)) {
                tembrel->assistsAway[side] = false;
            }
            // A hit counts only while both pause and stun are running and the low three
            // invincibility bits are not all set: 7 is left out, 3 still counts.
            if (s->CurrentStateHasTag(T().hitstun) && s->Slot(HITPAUSE) > 0.0f &&
                s->Slot(HITSTUN) > 0.0f &&
                (s->SlotInt(INVINCIBLE) & kInvincibleLowBits) != kInvincibleLowBits) {
                tembrel->assistHurt[side] = true;
            }
        }
    }
}

// Starting is stricter than continuing. From a counter of zero a side also needs a hurt assist and
// an earlier match state; once the counter runs, the trigger and a present assist keep it going.
// Either side can hold the layer for both.
void Scene::UpdateTembrelLayer(const TembrelInputs& in, bool runFrame) {
    float& counter = Effect(FX_TEMBREL_COUNTER);
    float& fade = Effect(FX_TEMBREL_FADE);
    bool active = false;
    for (size_t side = 0; side < 2; ++side) {
        if (counter <= 0.0f) {
            active = active || (in.trigger[side] && in.assistHurt[side] && !in.assistsAway[side] &&
                                mFight.mMatchState <= MATCH_STATE_DOWN_RESUME);
        } else {
            active = active || (in.trigger[side] && !in.assistsAway[side] &&
                                mFight.mMatchState <= MATCH_STATE_ROUND_OVER);
        }
    }
    if (active) {
        // The fade starts on the 13th active frame and is full on the 24th. One inactive frame
        // resets the counter, so the stricter start test applies again, while the fade itself
        // takes 60 frames to fall from 1 to 0.
        counter += 1.0f;
        if (counter > 12.0f) {
            fade = std::min(1.0f, fade + 1.0f / 12.0f);
        }
    } else {
        counter = 0.0f;
        fade = std::max(0.0f, fade - 1.0f / 60.0f);
    }
    if (runFrame) {
        // Steps by one only in run frames, and wraps to -10000 when the next step would pass
        // 10000.
        float& fxClock = Effect(FX_FX_CLOCK);
        fxClock = fxClock + 1.0f > 10000.0f ? -10000.0f : fxClock + 1.0f;
    }
    if (!IsUpdateRollback()) {
        SoundEffect::SetTembrelMusicFadeAmount(fade);
    }
}

// Darkening leads and the other flash amounts follow it: zoom can never exceed it, and length and
// blend are cleared when it reaches zero. The shadow amount at the end moves on its own.
void Scene::UpdateSuperFlashAmounts(bool anySuperFlash, bool anySuperShadows) {
    const ZSprite* owner = mZSpriteList.At(mFight.mSuperFlashOwner);
    float& length = Effect(FX_SUPER_FLASH_LENGTH);
    // The last non-zero length is kept after the owner's slot drops to zero, so the zoom goes on
    // by it while the darkening fades out.
    if (owner != nullptr && owner->Slot(SUPERFLASH) != 0.0f) {
        length = owner->Slot(SUPERFLASH);
    }
    float& darken = Effect(FX_SUPER_FLASH_DARKEN);
    float& zoom = Effect(FX_SUPER_FLASH_ZOOM);
    float& blend = Effect(FX_CAMERA_CONTROL_BLEND);
    // Rises to full in 14 frames and falls in 10.
    const float next = darken + (anySuperFlash ? 1.0f / 14.0f : -0.1f);
    // True only on the step away from exactly zero, so the animation starts once per darkening and
    // not on each frame of it.
    if (darken == 0.0f && next > 0.0f && mWorlds.mWorld != nullptr) {
        mWorlds.mWorld->PlaySuperFreezeAnim();
    }
    if (next < 0.0f) {
        darken = zoom = length = blend = 0.0f;
    } else {
        darken = std::min(next, 1.0f);
        zoom += length > 0.0f && darken > 0.0f ? 1.0f / 14.0f : -0.1f;
        zoom = std::clamp(zoom, 0.0f, darken);
        // While darkening lasts, the blend only rises, and it holds its value if the controlling
        // sprite goes away.
        if (darken > 0.0f && mFight.mCameraControlSprite != ZSprite::kNone) {
            blend = std::min(1.0f, blend + 1.0f / 14.0f);
        }
        if (!(darken > 0.0f)) {
            length = blend = 0.0f;
        }
    }
    float& shadows = Effect(FX_SUPER_SHADOW_AMOUNT);
    // Full after 10 frames, gone after 16.
    shadows = std::clamp(shadows + (anySuperShadows ? 0.1f : -0.0625f), 0.0f, 1.0f);
}

// Moves the volume towards a target, where pause outranks mute and mute outranks dim. Outside the
// fight, or up to the intro state, the last volume stands.
void Scene::UpdateMusicVolume(bool anyMute, bool anyDim, bool drawn) {
    if (mSceneState != SCENE_FIGHT || mFight.mMatchState <= MATCH_STATE_INTRO) {
        return;
    }
    const float target = mPaused ? 0.5f : (anyMute ? 0.0f : (anyDim ? 0.7f : 1.0f));
    float& volume = Effect(FX_MUSIC_VOLUME);
    // One call changes the volume by at most 0.025, so going from 1 to silence takes 40 calls. The
    // amount advances even in frames that are not drawn; only handing it on waits.
    volume = std::clamp(volume + std::clamp(target - volume, -0.025f, 0.025f), 0.0f, 1.0f);
    if (drawn && !IsUpdateRollback()) {
        SoundEffect::SetMusicVolume(volume);
    }
}
