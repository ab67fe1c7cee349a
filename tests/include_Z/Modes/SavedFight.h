#pragma once
// A small fight that takes and restores savestates the way the scene does: the object storage,
// the fight globals, a block of the scene's own values and the sound channels' state.

#include <cstdint>
#include <memory>

#include "include_Z/Character/FightGlobals.h"
#include "include_Z/Modes/SaveState.h"
#include "include_Z/Modes/SaveStateHeld.h"
#include "include_Z/Modes/SoundSaveStatePart.h"
#include "include_Z/Sound/SoundChooser.h"
#include "tests/include_Z/Fighter/FightFixture.h"

// Stands for the scene's own fight-state block.
struct SceneBlock {
    int32_t matchFrame = 0;
    int32_t roundTimer = 12375;
};
static_assert(sizeof(SceneBlock) == 8, "no padding");

using HeldObjects = SaveStateHeld<ZSpriteListManager>;

inline void ObjectContent(const ZSpriteListManager& list, Fletcher32* sum) {
    const uint32_t head[2] = {list.size(), list.mNextGUID};
    sum->Add(head, sizeof head);
    for (unsigned i = 0; i < list.size(); ++i) {
        const ZSprite& s = list[i];
        const int32_t values[3] = {static_cast<int32_t>(s.mGUID), s.mPos.x, s.mPos.y};
        const float slot2 = s.Slot(2);
        sum->Add(values, sizeof values);
        sum->Add(&slot2, sizeof slot2);
    }
}

// Two walkers facing each other, with the fight's globals installed.
class SavedFight {
public:
    SavedFight() {
        fixture.Spawn();
        fixture.Spawn(true, {300, 0});
        globals.random.SetSeed(1234);
    }

    std::unique_ptr<SaveState> Take() const {
        auto state = std::make_unique<SaveState>();
        HeldObjects& objects =
            state->AddPart(std::make_unique<HeldObjects>(&ObjectContent, fixture.list.capacity()));
        fixture.list.SaveTo(objects.value);
        state->PutPlain(globals);
        state->PutPlain(block);
        SoundSaveStatePart::TakeInto(state.get());
        state->Seal();
        return state;
    }

    bool Load(const SaveState& state) {
        if (!state.CheckGuardForLoad()) {
            return false;
        }
        SaveState::Reader reader(state);
        const HeldObjects* objects = reader.NextPart<HeldObjects>();
        if (objects == nullptr || !reader.GetPlain(&globals) || !reader.GetPlain(&block)) {
            return false;
        }
        fixture.list.LoadFrom(objects->value);
        return SoundSaveStatePart::LoadFrom(&reader) && reader.AtEnd();
    }

    // One frame: every object steps on a walking or punching input, the generator draws.
    void Run(int frames) {
        for (int f = 0; f < frames; ++f) {
            const ZInput input = FightFixture::Input(ZInput::kDirForward, f % 5 == 0);
            Step(input, input);
        }
    }

    // One frame on the two sides' inputs (object 0 is side 1, the others side 2).
    void Step(const ZInput& p1, const ZInput& p2) {
        ++block.matchFrame;
        --block.roundTimer;
        globals.slots[0] += static_cast<float>(globals.random.IRange(0, 9));
        SoundChooser::SetCurrentRandomSeed(SoundChooser::GetCurrentRandomSeed() + 3);
        for (unsigned i = 0; i < fixture.list.size(); ++i) {
            FightFixture::Frame(&fixture.list[i], i == 0 ? p1 : p2);
        }
    }

    FightFixture fixture;
    FightGlobals globals;
    const FightGlobals::Installation mGlobalsInstalled{&globals};
    SceneBlock block;
};
