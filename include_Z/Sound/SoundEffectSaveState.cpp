// The sound part of savestates: requests, counters and choice state, never what plays.
#include <cstddef>
#include <vector>

#include "include_Z/Sound/ChannelInfo.h"
#include "include_Z/Sound/SoundEffect.h"
#include "include_Z/Sound/SoundHooks.h"
#include "include_Z/Sound/SoundTable.h"
#include "include_Z/Sound/impl/SoundGlobals.h"

#include "morvane/poison_clock.h"

using namespace sound_globals;

namespace {

// Every chooser savestates carry, in their order; the map keeps event hashes ascending.
// Every savestate asks for the tables: the list's room is kept (main thread only).
template <class Visit>
void ForEachSavedChooser(Visit visit) {
    static std::vector<const SoundTable*> tables;
    SoundHooks::Get().SaveStateSoundTables(&tables);
    for (const SoundTable* table : tables) {
        if (table == nullptr) {
            continue;
        }
        for (const auto& entry : table->mSounds) {
            for (const SoundChooser& chooser : entry.second.mChoosers) {
                if (!visit(chooser)) {
                    return;
                }
            }
        }
    }
}

}  // namespace

void SoundEffect::SaveInfoTo(SaveStateInfo* info) {
    info->nextLocalVoice = gNextLocalVoice;
    info->nextGlobalVoice = gNextGlobalVoice;
    info->nextGlobalStereoVoice = gNextGlobalStereoVoice;
    info->soundFrameNumber = _gSoundFrameNumber;
    info->soundPlayNumberInFrame = _gSoundPlayNumberInFrame;
    info->soundRandomSeed = SoundChooser::GetCurrentRandomSeed();
    // Every channel's state in one pass, written in place (a reused record allocates nothing).
    std::vector<ChannelState>& states = info->channelStates;
    states.resize(kNumSaveStateChannels);
    size_t n = 0;
    for (int list = 0; list < kNumChannelLists; ++list) {
        for (const ChannelInfo& channel : *AllChannelLists()[list]) {
            if (n < states.size()) {
                states[n++] = channel.desired;
            }
        }
    }
    // Channels the lists lack are default.
    static const ChannelState kDefault{};
    for (; n < states.size(); ++n) {
        states[n] = kDefault;
    }
    ForEachSavedChooser([info](const SoundChooser& chooser) {
        info->lastChosen.push_back(chooser.lastChosen);
        return true;
    });
}

void SoundEffect::LoadInfoFrom(const SaveStateInfo& info) {
    gNextLocalVoice = info.nextLocalVoice;
    gNextGlobalVoice = info.nextGlobalVoice;
    gNextGlobalStereoVoice = info.nextGlobalStereoVoice;
    _gSoundFrameNumber = info.soundFrameNumber;
    _gSoundPlayNumberInFrame = info.soundPlayNumberInFrame;
    SoundChooser::SetCurrentRandomSeed(info.soundRandomSeed);
    // Counters index the global lists: a damaged record must not point outside them.
    if (gNextGlobalVoice < 0 || gNextGlobalVoice >= kNumGlobalChannels) {
        gNextGlobalVoice = 0;
    }
    if (gNextGlobalStereoVoice < 0 || gNextGlobalStereoVoice >= kNumGlobalStereoChannels) {
        gNextGlobalStereoVoice = 0;
    }
    size_t n = 0;
    for (int list = 0; list < kNumChannelLists; ++list) {
        for (ChannelInfo& channel : *AllChannelLists()[list]) {
            if (n < info.channelStates.size()) {
                channel.desired = info.channelStates[n++];
            }
        }
    }
    size_t next = 0;
    ForEachSavedChooser([&info, &next](const SoundChooser& chooser) {
        if (next >= info.lastChosen.size()) {
            return false;
        }
        chooser.lastChosen = info.lastChosen[next++];
        return true;
    });
}
