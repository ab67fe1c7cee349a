/*
 * Turns the typing mode's questions and requests into reads and writes on the fight, through the
 * Scene pointer given at construction; only the clipboard goes elsewhere, to ShellSystemHooks.
 * Fighters are looked up afresh on each call and a position without one is passed over. No fight
 * state is kept here, so an answer holds only for the moment it is given.
 */
#include "include_Z/Scene/SceneTypingHooks.h"

#include "include_Z/Fighter/CombatSlots.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Scene/Scene.h"
#include "system/DJB2Hash.h"
#include "system/ShellSystemHooks.h"
#include "ui/views/manager/UIMessageData.h"

#include "morvane/poison_clock.h"

using namespace FighterSlots;

namespace {

// Fighter slot numbers, used with Slot and SetSlot just like the named ones from FighterSlots.
constexpr int kSuperbar = 66;
constexpr int kCheckFrames = 83;

}  // namespace

// With no active super flash the default Flash is returned, so callers have to test exists before
// they use the other fields.
TypingOfTheVants::FightHooks::Flash SceneTypingHooks::GetSuperFlash() const {
    Flash flash;
    const ZSprite* s = mScene->GetSuperFlashActiveSprite();
    if (s == nullptr) {
        return flash;
    }
    // Function-local static: the tag is hashed on the first call that gets here and reused
    // afterwards.
    static const uint32_t kSnapOut = DJB2Hash("SnapOut");
    flash.exists = true;
    flash.owner = s->mIndex;
    flash.superFlash = s->Slot(SUPERFLASH);
    flash.snappingOut = s->CurrentStateHasTag(kSnapOut);
    flash.playerNum = s->SlotInt(PLAYERNUM);
    return flash;
}

bool SceneTypingHooks::AnySuperShadows() const {
    for (int position = 0; position < Scene::kNumSlots; ++position) {
        const ZSprite* s = mScene->GetPlayerByNum(position);
        if (s != nullptr && s->Slot(CombatSlots::SUPERSHADOWS) != 0.0f) {
            return true;
        }
    }
    return false;
}

bool SceneTypingHooks::AnyPointInHitstun() const {
    static const uint32_t kHitstun = DJB2Hash("Hitstun");
    for (int position = 0; position < Scene::kNumSlots; ++position) {
        const ZSprite* s = mScene->GetPlayerByNum(position);
        if (s != nullptr && s->Slot(ISPOINT) != 0.0f && s->CurrentStateHasTag(kHitstun)) {
            return true;
        }
    }
    return false;
}

void SceneTypingHooks::AddPointMeter(float amount) {
    static const uint32_t kZovodad = DJB2Hash("Zovodad");
    // Positions run side * 3 + member, so 0 and 3 are the first member of each side.
    for (const int position : {0, 3}) {
        ZSprite* s = mScene->GetPlayerByNum(position);
        if (s != nullptr && !s->CurrentStateHasTag(kZovodad)) {
            s->SetSlot(kSuperbar, s->Slot(kSuperbar) + amount);
        }
    }
}

void SceneTypingHooks::RaisePointCheckFrames(int teamSlot, float atLeast) {
    ZSprite* s = mScene->GetPlayerByNum(teamSlot);
    // Only ever raises the value: with 10 in the slot, a request for 6 changes nothing and one for
    // 15 stores 15.
    if (s != nullptr && s->Slot(kCheckFrames) < atLeast) {
        s->SetSlot(kCheckFrames, atLeast);
    }
}

void SceneTypingHooks::CreateTypingSpark(TypingOfTheVants::SparkKind kind, float strength) {
    static const uint32_t kStab = DJB2Hash("Stab");
    static const uint32_t kSpecial = DJB2Hash("Special");
    // Far below the stage: the spark is heard and shown by the HUD, not seen in the fight.
    const int_point_struct centre = mScene->mFightCamera.mMain;
    const int_point_struct at{centre.x, centre.y - 5000};
    // Only a typed letter passes the caller's strength on. The other kinds put a fixed negative
    // number in the same argument, -2 or -1, and add a hashed tag.
    switch (kind) {
        case TypingOfTheVants::kSparkTyped:
            mScene->mSparks.CreateNewHitSpark(at, -1, true, 0.0f, strength, 0.0f);
            break;
        case TypingOfTheVants::kSparkWrongKey:
            mScene->mSparks.CreateNewHitSpark(at, -1, true, 0.0f, -2.0f, kStab);
            break;
        default:
            mScene->mSparks.CreateNewHitSpark(at, -1, true, 0.0f, -1.0f, kSpecial);
            break;
    }
}

void SceneTypingHooks::CopyWordToClipboard(const std::string& word) {
    ShellSystemHooks::Get().CopyImportantTextToClipboard(word.c_str());
}

void SceneTypingHooks::SendHudRecord(const TypingOfTheVants::HudRecord& record) {
    // The HUD's typing label takes the word, the typed letters and the phase as its colour.
    UITypingText text;
    text.on = record.visible;
    // A hidden record sends an empty word, while the letter count and the phase still go out as
    // they are.
    text.text = record.visible ? record.word : std::string();
    text.typed = record.typedLetters;
    text.colourCode = record.phase;
    mScene->mUI.SendMsgToView("HUD", MakeUIMessage<UIMSG_TYPING_TEXT>(text), false);
}

void SceneTypingHooks::PlayAnnouncer(const char* event) {
    mScene->mAnnouncer.PlayMenuAnnouncerSFX(DJB2Hash(event), 0u, 128);
}
