// The training display's attack data: both sides' numbers read from the point characters every
// drawn frame and the changed groups sent to the HUD screen's labels.
#include "include_Z/Scene/Scene.h"

#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Modes/TrainingModeRecord.h"
#include "ui/runtime/Scene.h"
#include "ui/views/manager/UIMessageData.h"

#include "morvane/poison_clock.h"

using namespace FighterSlots;

namespace {

constexpr int kSuperBar = 66;

// Everything is taken from self's slots except the two stun figures, which describe the opponent
// because they show what self has inflicted. With a null record the two record figures keep
// whatever AttackDataSource starts them with.
AttackDataSource SourceOf(const ZSprite& self, const ZSprite& opponent,
                          const TrainingModeRecord* record, int side) {
    AttackDataSource in;
    in.life = self.Slot(LIFEBAR);
    in.meter = self.Slot(kSuperBar);
    in.maxLife = self.DefaultSlot(LIFEBAR);
    in.redLife = self.Slot(REDLIFE);
    in.damageMult = self.Slot(DAMAGEMULT);
    in.comboStage = self.GetPrettyPrintComboStage();
    in.opponentStun = opponent.Slot(TOTALSTUN);
    in.opponentMaxStun = opponent.DefaultSlot(TOTALSTUN);
    in.comboCounter = self.mComboHits;
    in.reeling = self.Slot(HITPAUSE) > 0.0f || self.Slot(HITSTUN) > 0.0f;
    if (record != nullptr) {
        in.lastHitDamageScaling = record->LastHitDamageScaling(side);
        in.lastComboEndingStun = record->LastComboEndingStun(side);
    }
    return in;
}

}  // namespace

// The numbers are computed before show is tested, so hiding the display stops only the HUD
// messages. If either point character is absent, nothing is computed or sent.
void Scene::UpdateTrainingAttackData(bool show) {
    const ZSprite* p1 = GetPlayerByNum(0);
    const ZSprite* p2 = GetPlayerByNum(3);
    if (p1 == nullptr || p2 == nullptr) {
        return;
    }
    const TrainingModeRecord* record = GetTrainingRecord();
    // Entry 0 is p1 against p2 and entry 1 the reverse; the side passed to the record must match
    // that position.
    ComputeAttackData({{SourceOf(*p1, *p2, record, 0), SourceOf(*p2, *p1, record, 1)}},
                      mTrainingOverlays.mOldAttackData, &mTrainingOverlays.mCurrAttackData);
    if (!show) {
        return;
    }
    const bool japanese = Dodov::Scene::GetIsJPLocale();
    for (int side = 0; side < 2; ++side) {
        // AttackDataChanges takes the side as 1 or 2 while the arrays count from 0, hence side +
        // 1. One message goes out per returned change, so a side with none sends nothing.
        for (const auto& change :
             AttackDataChanges(side + 1, &mTrainingOverlays.mOldAttackData[side],
                               mTrainingOverlays.mCurrAttackData[side], japanese)) {
            UIMessagePair pair;
            pair.name = change.first;
            pair.text = change.second;
            mUI.SendMsgToView("HUD", MakeUIMessage<UIMSG_SET_HUD_LABEL_RAW>(pair), false);
        }
    }
}
