// The scene's facts for the fight HUD: copied into its HUD component before each UI update and
// before the HUD's fragments step, so the HUD screen reads plain values and never the scene.
#include "include_Z/Scene/Scene.h"

#include <cctype>

#include "include_Z/Character/SpriteData.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "platform/ISteamFriends.h"
#include "platform/steam_api.h"
#include "system/DJB2Hash.h"

#include "morvane/poison_clock.h"

using namespace FighterSlots;

namespace {

// The constants below index a character's slot table, and FillHudFacts reads them through Slot()
// beside the named FighterSlots indices.
constexpr int kSuperMeterSlot = 66;
constexpr int kAssistOkSlot = 28;
constexpr int kPointAssistLockSlot = 34;
constexpr int kSuperShadowsSlot = 72;
constexpr int kHungerAmountSlot = 106;
constexpr int kHungerLevelSlot = 104;
constexpr int kRavenousPipsSlot = 100;

constexpr int kBigCharacterSlot = 145;

uint32_t Tag(const char* name) {
    return DJB2Hash(name);
}

// The name is hashed once, on the first call, and the static then serves the check that
// FillHudFacts makes for each member on each fill.
uint32_t HungerCarrierHash() {
    static const uint32_t hash = DJB2Hash("Vavoruzi");
    return hash;
}

}  // namespace

// Rebuilds the six member records from scratch and then the match-wide facts. The facts object
// lives on between calls, and two things depend on that: a member's combo serial is carried from
// the last fill, and a field that is set only under a condition keeps its old value otherwise.
void Scene::FillHudFacts() {
    HudFacts& f = mHud.facts;
    std::array<bool, kNumSlots> present{};
    std::array<bool, kNumSlots> alive{};
    // Presence and life are gathered by fighter slot first because the member order is worked out
    // from both. A character with no life left is still present but not alive.
    for (int slot = 0; slot < kNumSlots; ++slot) {
        const ZSprite* c = GetCharacter(slot);
        present[static_cast<size_t>(slot)] = c != nullptr;
        alive[static_cast<size_t>(slot)] = c != nullptr && c->Slot(LIFEBAR) > 0.0f;
    }
    const std::array<int32_t, 6> slots = HudState::MemberOrder(mFight.mPlayerOrder, present, alive);
    for (size_t i = 0; i < slots.size(); ++i) {
        HudMember& m = f.members[i];
        // A negative entry in the order marks a position with nobody in it. Positions 0 to 2
        // belong to side 1 and 3 to 5 to side 2, whichever fighter slot stands there.
        const ZSprite* c = slots[i] >= 0 ? GetCharacter(slots[i]) : nullptr;
        // Both values come from the previous fill and must be read before the record is reset
        // below. With 5 hits last time, 0 now and a serial of 3, the new serial is 4; while the
        // hits stay above 0 it stays 3.
        const int32_t serial = m.comboSerial;
        const bool wasInCombo = m.present && m.hitsTaken > 0;
        // The reset keeps an empty position from showing its last occupant, and it empties the
        // name, which is built further down by appending.
        m = HudMember();
        if (c == nullptr) {
            continue;
        }
        m.present = true;
        m.slot = slots[i];
        m.side = i < 3 ? 1 : 2;
        m.life = static_cast<float>(c->getLifeRemaining());
        m.maxLife = static_cast<float>(c->getMaxLife());
        m.redLife = c->Slot(REDLIFE);
        m.superValue = c->Slot(kSuperMeterSlot);
        m.stun = c->Slot(TOTALSTUN);
        m.stunLimit = c->DefaultSlot(TOTALSTUN);
        m.hitsTaken = c->mComboHits;
        // A combo on this character that ended moves its serial on.
        m.comboSerial = wasInCombo && m.hitsTaken == 0 ? serial + 1 : serial;
        // All parts must hold: life left and both assist slots above zero. Hitstun blocks the call
        // only for the point character; for a partner it is not looked at.
        m.mayCallAssist = c->Slot(LIFEBAR) > 0.0f && c->Slot(kAssistOkSlot) > 0.0f &&
                          c->Slot(kPointAssistLockSlot) > 0.0f &&
                          (c->Slot(ISPOINT) == 0.0f || c->Slot(HITSTUN) == 0.0f);
        m.carriesHunger = c->mSlots.GetAsHashCurrentValueOf(MYNAME) == HungerCarrierHash();
        m.hungerAmount = c->Slot(kHungerAmountSlot);
        m.hungerLevel = static_cast<int32_t>(c->Slot(kHungerLevelSlot));
        m.ravenousPips = static_cast<int32_t>(c->Slot(kRavenousPipsSlot));
        // The thrower is null unless this character is being thrown, so it is tested before its
        // facing is read, and the same test gives beingThrown.
        const ZSprite* thrower = c->GetThrower();
        m.deathCardFlipped =
            c->Slot(FACINGDIR) == 1.0f || (thrower != nullptr && thrower->Slot(FACINGDIR) != 1.0f);
        // The portrait and card are looked up by the position i, not by the fighter slot in
        // slots[i]; the two differ once the player order has changed.
        m.palettePortrait = GetHUDPortraitTextureByPlayerNum(static_cast<int>(i), 0) != nullptr;
        m.superCard = GetSuperflashCardTextureByPlayerNum(static_cast<int>(i)) != nullptr;
        // The tags are hashed once and kept, since state tags are looked up by hash.
        static const uint32_t kNoMarker = Tag("NoOffscreenLocationMarker");
        static const uint32_t kZovodad = Tag("Zovodad");
        static const uint32_t kMarkWhenVulnerable = Tag("AssistMarkerWhenVulnerable");
        const int_point_struct at = c->GetPositionForCamera();
        // The extent is taken at the camera position just read, so the top and bottom belong to
        // the same point as cameraX.
        const int_rect_struct extent = c->getDefaultExtentRect(at);
        m.cameraX = static_cast<float>(at.x);
        m.extentTop = static_cast<float>(extent.top);
        m.extentBottom = static_cast<float>(extent.bottom);
        m.bigCharacter = c->Slot(kBigCharacterSlot) != 0.0f;
        m.beingThrown = thrower != nullptr;
        m.noMarker = c->CurrentStateHasTag(kNoMarker);
        m.zovodad = c->CurrentStateHasTag(kZovodad);
        m.markWhenVulnerable = c->CurrentStateHasTag(kMarkWhenVulnerable);
        m.assistAttacking = c->IsAssistAndAttacking();
        m.invincible = c->SlotInt(INVINCIBLE);
        if (const SpriteData* data = mCharacterSpriteData[static_cast<size_t>(slots[i])].get()) {
            for (char ch : data->getNameString()) {
                // The cast to unsigned char matters: std::tolower is undefined for a negative
                // char. A slot without a definition leaves the name empty.
                m.name += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            }
        }
    }
    // Stays -1 unless the flashing character is found among the members. superFacingRight is
    // written only when it is found, so it means something only while superMember is 0 or more.
    f.superMember = -1;
    const ZSprite* super = GetSuperFlashActiveSprite();
    if (super != nullptr && super->Slot(ISPOINT) != 0.0f && super->Slot(SUPERFLASH) > 0.0f &&
        super->Slot(kSuperShadowsSlot) > 0.0f) {
        for (size_t i = 0; i < slots.size() && f.superMember < 0; ++i) {
            if (slots[i] >= 0 && GetCharacter(slots[i]) == super) {
                f.superMember = static_cast<int32_t>(i);
                f.superFacingRight = super->Slot(FACINGDIR) == 1.0f;
            }
        }
    }
    const Rect<float> view = FightViewRect();
    f.viewLeft = view.x0;
    f.viewRight = view.x1;
    f.viewBottom = view.y0;
    f.viewTop = view.y1;
    f.superDarkens = Effect(FX_SUPER_FLASH_DARKEN) > 0.0f;
    // Filled in through the pointer by the call below, which returns the seconds and reports a
    // held timer at the same time.
    bool held = false;
    f.secondsLeft = getSecondsLeftInRound(nullptr, &held);
    f.timerFrozen = held;
    f.roundEnd = mFight.mRoundResult;
    f.perfect = mFight.mPerfect;
    // The round count set next is the longest the match can run: 2 wins needed gives 2 * 2 - 1 = 3
    // rounds, 3 gives 5, and zero or less gives 1.
    f.roundsToWin = mRoundsToWin;
    // Every round the match may take: a side needs mRoundsToWin of them.
    f.rounds = mRoundsToWin > 0 ? mRoundsToWin * 2 - 1 : 1;
    f.roundIndex = mFight.mRoundNumber;
    f.downsFight = mDownsFight;
    f.matchState = mFight.mMatchState;
    f.roundsWon = mFight.mRoundsWon;
    f.gamesWon = mFight.mGamesWon;
    f.teamSizes = {GetNumCharactersOnTeam(0), GetNumCharactersOnTeam(1)};
    f.fill = {Effect(FX_LIFEBAR_FILL_1), Effect(FX_LIFEBAR_FILL_2)};
    f.fightType = mFightType;
    f.trainingMode = IsTrainingFight();
    f.tournamentMode = mTournamentMode;
    f.koCountdown = Effect(FX_KO_EFFECT_LENGTH);
    // Name tags: online the HUD asks for the players' names itself; offline only a
    // recorded local versus match writes them (the replay's names while one plays back).
    f.writeTags =
        IsOnlineFight() ||
        (mReplays.GetAutoInputRecordIndex() > 0 && mFightType == FIGHT_TYPE_LOCAL_VERSUS &&
         (mReplays.GetInputPlaybackIndex() < 0 || mReplays.IsReplayPlayback()));
    // Names exist here only during replay playback. A null one becomes an empty string, because a
    // std::string must not be built from null.
    const char* p1 = mReplays.IsReplayPlayback() ? mReplays.GetReplayP1Name() : nullptr;
    const char* p2 = mReplays.IsReplayPlayback() ? mReplays.GetReplayP2Name() : nullptr;
    f.tagNames = {p1 != nullptr ? p1 : "", p2 != nullptr ? p2 : ""};
    int totals[2] = {0, 0};
    for (size_t i = 0; i < f.members.size(); ++i) {
        // Hits are credited to the side that landed them, so the index is crossed: 7 hits taken by
        // member 4, on side 2, add 7 to totals[0], the total of side 1.
        totals[i < 3 ? 1 : 0] += f.members[i].present ? f.members[i].hitsTaken : 0;
    }
    mHud.comboTotals = {totals[0], totals[1]};
}

// Sides are 0 and 1, and any other value gives an empty name. When this machine is player 2, local
// is 1, so side 1 gives the Steam name and side 0 the opponent's.
std::string Scene::OnlinePlayerName(int side) const {
    if (IsOnlineSpectating()) {
        // A spectator plays neither side: player 1's name is the one the lobby's spectate word
        // gave as the host's, player 2's as the opponent's.
        std::string name;
        if (side == 0) {
            mNetworkManager.Matchmaking().GetHostGamerName(&name);
        } else if (side == 1) {
            mNetworkManager.Matchmaking().GetOpponentGamerName(&name);
        }
        return name;
    }
    const int local = mNetworkManager.mConnection.iAmPlayer2 ? 1 : 0;
    if (side != local) {
        std::string opponent;
        if (side == 1 - local) {
            mNetworkManager.Matchmaking().GetOpponentGamerName(&opponent);
        }
        return opponent;
    }
    // Both the Steam interface and the name it returns are checked for null, so without Steam the
    // result is an empty name.
    ISteamFriends* friends = SteamFriends();
    const char* name = friends != nullptr ? friends->GetPersonaName() : nullptr;
    return name != nullptr ? name : std::string();
}

int Scene::RoundEndReason() const {
    return mFight.mRoundResult;
}

// Lists a side's characters in team order, skipping missing ones. The point result indexes the
// returned list, not the team: with member 0 missing and member 1 on point it is 0. It is -1 when
// nobody is on point, and the pointer must not be null.
std::vector<std::string> Scene::TeamCharacterNames(int side, int* point) const {
    std::vector<std::string> names;
    *point = -1;
    for (int member = 0; member < 3; ++member) {
        const ZSprite* fighter = GetPlayerByNum(side * 3 + member);
        if (fighter == nullptr || fighter->mData == nullptr) {
            continue;
        }
        // Runs before the push, while names.size() is still the index this character will get; the
        // test below zero keeps the first point character found.
        if (fighter->SlotInt(FighterSlots::ISPOINT) > 0 && *point < 0) {
            *point = static_cast<int>(names.size());
        }
        names.push_back(fighter->mData->getNameString());
    }
    return names;
}
