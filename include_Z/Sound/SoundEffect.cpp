// Sound tables and play requests of SoundEffect.
#include "include_Z/Sound/SoundEffect.h"

#include "include_Z/Character/SlotValueHolder.h"
#include "include_Z/Sound/ChannelInfo.h"
#include "include_Z/Sound/OneSound.h"
#include "include_Z/Sound/impl/SoundGlobals.h"
#include "morvane/sfx/sound.h"
#include "morvane/sfx/wave.h"
#include "system/ChunkReader.h"

#include "morvane/poison_clock.h"

using namespace sound_globals;

namespace {

// Turns play requests into desired states of channels and loads the chooser table they are played
// from. Play takes the voice-over path or asks the choosers in table order for a selection, then
// hands it to InternalPlay, which picks a channel from one of the pools and fills in its desired
// state. Ordinary requests sound no earlier than the next UpdateInternals, while voice-overs are
// synced at once. The round-robin cursors and the frame and play numbers are process-wide and
// shared by all tables.
constexpr int kSoundSlot = 152;

bool IsVoiceKind(uint32_t kind) {
    return kind == 1 || kind == 2 || kind == 4 || kind == 6;
}

bool IsStereo(const OneSound* sound) {
    return sound && sound->sound && mv::sfx::source(*sound->sound) &&
           mv::sfx::channels(*mv::sfx::source(*sound->sound)) > 1;
}

}  // namespace

SoundEffect::SoundEffect() {
    // The flag is process-wide, so default-constructing any table clears a voice-over end set
    // earlier; copying one does not.
    UnsetVOEnd();
}

SoundEffect::~SoundEffect() = default;

void SoundEffect::Clear() {
    mChoosers.clear();
    mValue = 0;
}

bool SoundEffect::ReadFromFile(ChunkReader& reader) {
    Clear();
    int32_t count = 0;
    if (reader.Read(&mValue, 4) != 4 || reader.Read(&count, 4) != 4 || count < 0) {
        return false;
    }
    // Choosers are added as they are read, so a false count reserves nothing.
    for (int32_t i = 0; i < count; ++i) {
        mChoosers.emplace_back();
        if (!mChoosers.back().ReadFromFile(reader)) {
            // A failed read leaves the choosers read so far in the table, the damaged one last,
            // until the next Clear.
            return false;
        }
    }
    return true;
}

void SoundEffect::Play(PlayParams* p) const {
    if (!gDevice || gSfxMuted) {
        return;
    }
    const auto playVO = [p]() {
        if (!p->sounds || p->sounds->empty() || p->voIndex < 0 ||
            p->voIndex >= static_cast<int32_t>(p->sounds->size())) {
            return;
        }
        // One process-wide voice-over selection: channels may point at it for ever.
        static Selection voSelection;
        voSelection.LoadVO(p->voIndex);
        InternalPlay(&voSelection, p, false, nullptr);
    };
    if (mChoosers.empty()) {
        if (p->isVO && p->channel >= 0) {
            playVO();
        }
        return;
    }
    if (p->channel < 0) {
        return;
    }
    if (p->isVO) {
        playVO();
        return;
    }
    SoundHooks& hooks = SoundHooks::Get();
    ZSprite* fighter = hooks.Resolve(p->sprite);
    SlotValueHolder scratch(false);
    // With a null holder the choosers skip their conditions, so an ordinary request whose sprite
    // resolves to no fighter can still play.
    SlotValueHolder* holder = nullptr;
    if (p->isScreenSound) {
        scratch.ResetAllSlotValuesToZero();
        scratch.SetCurrentValueOf(kSoundSlot, p->soundSlotValue);
        holder = &scratch;
    } else if (fighter) {
        holder = hooks.Slots(fighter);
    }
    const Selection* chosen = nullptr;
    const SoundChooser* from = nullptr;
    for (const SoundChooser& chooser : mChoosers) {
        chosen = chooser.ChooseSelection(holder);
        if (chosen) {
            from = &chooser;
            break;
        }
    }
    if (!chosen) {
        return;
    }
    if (chosen->soundSlotByte != 0 && fighter) {
        if (SlotValueHolder* slots = hooks.Slots(fighter)) {
            // The byte is stored signed, so 255 becomes -1. This happens before InternalPlay, so a
            // kind 3 selection still changes the slot although it plays nothing.
            slots->SetCurrentValueOf(kSoundSlot, static_cast<int8_t>(chosen->soundSlotByte));
        }
    }
    if (!InternalPlay(chosen, p, true, from)) {
        return;
    }
    if (const std::vector<Selection>* subs = chosen->SubSelections()) {
        for (const Selection& sub : *subs) {
            // Sub-selections go one level deep: their own sub-selections are not visited.
            InternalPlay(&sub, p, false, nullptr);
        }
    }
}

bool SoundEffect::InternalPlay(const Selection* s, PlayParams* p, bool isPrimary,
                               const SoundChooser* chooser) {
    if (!gDevice || s == nullptr) {
        return false;
    }
    SoundHooks& hooks = SoundHooks::Get();
    ZSprite* fighter = hooks.Resolve(p->sprite);
    if (isPrimary && s->extras) {
        for (size_t i = 0; i < p->appendHashes.size(); ++i) {
            p->appendHashes[i] = s->extras->appends[i].GetHash(fighter);
        }
    }
    if (s->kind == 3) {
        return false;
    }
    const OneSound* first = nullptr;
    if (!s->soundIndices.empty() && p->sounds && s->soundIndices[0] < p->sounds->size()) {
        first = &(*p->sounds)[s->soundIndices[0]];
    }
    const bool voice = IsVoiceKind(s->kind);
    ChannelInfo* channel = nullptr;
    bool local = false;
    if (IsStereo(first)) {
        // Stereo wins over isGlobal. The cursor moves after use, so with 8 channels 7 is followed
        // by 0 and the oldest request is the one replaced.
        channel = &gGlobalStereoChannels[gNextGlobalStereoVoice];
        gNextGlobalStereoVoice = (gNextGlobalStereoVoice + 1) % kNumGlobalStereoChannels;
    } else if (s->isGlobal) {
        channel = &gGlobalChannels[gNextGlobalVoice];
        gNextGlobalVoice = (gNextGlobalVoice + 1) % kNumGlobalChannels;
    } else {
        channel = voice ? GetLocalVOChannel(p->channel) : GetLocalSFXChannel(p->channel);
        local = true;
        if (channel == nullptr) {
            // Nothing was stored.
            return false;
        }
    }
    ChannelState& d = channel->desired;
    d.Clear();
    d.startFrame = _gSoundFrameNumber;
    // The number rises before use, so two requests for the same sound in one frame differ and
    // Matches does not take the second for the first.
    d.playNumber = ++_gSoundPlayNumberInFrame;
    d.channel = p->channel;
    d.positionX = 0;
    if (first == nullptr || !first->sound) {
        // A stop request: the channel falls silent at the next step.
        return true;
    }
    d.isScreenSound = p->isScreenSound;
    d.isVO = p->isVO;
    d.voIndex = p->voIndex;
    d.volume = p->volume;
    d.pan = p->pan;
    d.soundSlotValue = p->soundSlotValue;
    d.sprite = p->sprite;
    d.sounds = p->sounds;
    d.appendHashes = p->appendHashes;
    d.chooser = chooser;
    d.selection = s;
    d.isPrimary = isPrimary;
    d.soundKind = voice ? kSoundVoice : kSoundEffect;
    if (s->volumePercent <= 99) {
        // Percent 50 of volume 255 gives 127, the fraction cut off; 100 and above leave the volume
        // unscaled.
        d.volume = static_cast<int32_t>(s->volumePercent * 0.01 * p->volume);
    }
    if (p->isScreenSound) {
        d.sprite = SoundSpriteRef();
    } else if (p->isVO) {
        d.sprite = SoundSpriteRef();
        d.soundKind = kSoundVoice;
    } else if (fighter) {
        d.positionX = hooks.PositionX(*fighter);
    }
    bool anyHash = false;
    for (uint32_t h : p->appendHashes) {
        anyHash = anyHash || h != 0;
    }
    // Hashes stay with the state only for a primary request on a local channel, with a resolved
    // fighter or the UI marker in first place. They are then moved, not copied: the request is
    // emptied so that it does not hand them on a second time.
    const bool keepHashes =
        local && isPrimary && (fighter || p->appendHashes[0] == DodovEventWantedHash()) && anyHash;
    if (keepHashes) {
        p->appendHashes.fill(0);
    } else {
        d.appendHashes.fill(0);
    }
    if (p->isVO) {
        channel->SyncToDesiredState(_gSoundFrameNumber, _gSoundFrameNumber, -128.0f, 0.0f);
    }
    return true;
}
