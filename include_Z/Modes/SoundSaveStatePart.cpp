#include "include_Z/Modes/SoundSaveStatePart.h"

#include <cstring>
#include <memory>
#include <type_traits>

#include "morvane/assert.h"

#include "morvane/poison_clock.h"

namespace {

// Values packed one after another, as their bytes; flags as one byte 0 or 1. Written straight
// into the sum's gathered bytes: exactly kChannelContentBytes of them for a channel.
constexpr size_t kChannelContentBytes = 71;

struct ContentRecord {
    uint8_t* bytes;
    size_t used = 0;

    template <class T>
    void Put(const T& value) {
        static_assert(std::is_trivially_copyable<T>::value, "packed as bytes");
        VT_ASSERT(used + sizeof(T) <= kChannelContentBytes, used);
        std::memcpy(bytes + used, &value, sizeof(T));
        used += sizeof(T);
    }
    void Flag(bool on) { Put(static_cast<uint8_t>(on ? 1 : 0)); }
};

// A channel state that never started a sound.
constexpr int32_t kNoStartFrame = SoundEffect::ChannelState().startFrame;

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
    const int32_t head[6] = {
        info.nextLocalVoice,        info.nextGlobalVoice,
        info.nextGlobalStereoVoice, info.soundPlayNumberInFrame,
        info.soundRandomSeed,       static_cast<int32_t>(info.channelStates.size())};
    sum->Add(head, sizeof head);
    for (const SoundEffect::ChannelState& c : info.channelStates) {
        // One channel's values packed in order and summed at once.
        ContentRecord r{sum->GatherSpace(kChannelContentBytes)};
        r.Flag(c.isScreenSound);
        r.Put(c.channel);
        r.Flag(c.isVO);
        r.Put(c.voIndex);
        r.Put(c.volume);
        r.Put(c.pan);
        r.Put(c.soundSlotValue);
        r.Put(c.sprite.mIndex);
        r.Put(c.sprite.mGUID);
        r.Flag(c.sprite.mData != nullptr);
        r.Flag(c.sounds != nullptr);
        r.Put(c.appendHashes);
        // The sound frame counter runs on through menus and earlier fights, so a request's
        // start counts by its age: equal fights give equal sums wherever the counter stands.
        r.Put(c.startFrame == kNoStartFrame
                  ? c.startFrame
                  : static_cast<int32_t>(static_cast<uint32_t>(info.soundFrameNumber) -
                                         static_cast<uint32_t>(c.startFrame)));
        r.Put(c.playNumber);
        r.Flag(c.chooser != nullptr);
        r.Flag(c.selection != nullptr);
        r.Flag(c.isPrimary);
        r.Put(c.soundKind);
        r.Put(c.positionX);
        VT_ASSERT_EQ(r.used, kChannelContentBytes);
    }
    const uint32_t chosen = static_cast<uint32_t>(info.lastChosen.size());
    sum->Add(&chosen, sizeof chosen);
    if (!info.lastChosen.empty()) {
        sum->Add(info.lastChosen.data(), info.lastChosen.size() * sizeof(int32_t));
    }
}
