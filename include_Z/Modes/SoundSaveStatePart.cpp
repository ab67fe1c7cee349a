#include "include_Z/Modes/SoundSaveStatePart.h"

#include <memory>

#include "morvane/poison_clock.h"

namespace {

template <class T>
void AddValue(Fletcher32* sum, const T& value) {
    sum->Add(&value, sizeof value);
}

// A channel state that never started a sound.
constexpr int32_t kNoStartFrame = SoundEffect::ChannelState().startFrame;

void AddFlag(Fletcher32* sum, bool on) {
    const uint8_t byte = on ? 1 : 0;
    sum->Add(&byte, 1);
}

}  // namespace

SoundSaveStatePart& SoundSaveStatePart::TakeInto(SaveState* state) {
    SoundSaveStatePart& part = state->AddPart(std::make_unique<SoundSaveStatePart>());
    SoundEffect::SaveInfoTo(&part.info);
    return part;
}

bool SoundSaveStatePart::LoadFrom(SaveState::Reader* reader) {
    const SoundSaveStatePart* part = reader->NextPart<SoundSaveStatePart>();
    if (part == nullptr) {
        return false;
    }
    SoundEffect::LoadInfoFrom(part->info);
    return true;
}

void SoundSaveStatePart::AddContent(Fletcher32* sum) const {
    AddValue(sum, info.nextLocalVoice);
    AddValue(sum, info.nextGlobalVoice);
    AddValue(sum, info.nextGlobalStereoVoice);
    AddValue(sum, info.soundPlayNumberInFrame);
    AddValue(sum, info.soundRandomSeed);
    AddValue(sum, static_cast<uint32_t>(info.channelStates.size()));
    for (const SoundEffect::ChannelState& c : info.channelStates) {
        AddFlag(sum, c.isScreenSound);
        AddValue(sum, c.channel);
        AddFlag(sum, c.isVO);
        AddValue(sum, c.voIndex);
        AddValue(sum, c.volume);
        AddValue(sum, c.pan);
        AddValue(sum, c.soundSlotValue);
        AddValue(sum, c.sprite.mIndex);
        AddValue(sum, c.sprite.mGUID);
        AddFlag(sum, c.sprite.mData != nullptr);
        AddFlag(sum, c.sounds != nullptr);
        for (uint32_t hash : c.appendHashes) {
            AddValue(sum, hash);
        }
        // The sound frame counter runs on through menus and earlier fights, so a request's
        // start counts by its age: equal fights give equal sums wherever the counter stands.
        AddValue(sum, c.startFrame == kNoStartFrame
                          ? c.startFrame
                          : static_cast<int32_t>(static_cast<uint32_t>(info.soundFrameNumber) -
                                                 static_cast<uint32_t>(c.startFrame)));
        AddValue(sum, c.playNumber);
        AddFlag(sum, c.chooser != nullptr);
        AddFlag(sum, c.selection != nullptr);
        AddFlag(sum, c.isPrimary);
        AddValue(sum, c.soundKind);
        AddValue(sum, c.positionX);
    }
    AddValue(sum, static_cast<uint32_t>(info.lastChosen.size()));
    if (!info.lastChosen.empty()) {
        sum->Add(info.lastChosen.data(), info.lastChosen.size() * sizeof(int32_t));
    }
}
