/*
 * Each step, SyncToDesiredState compares what was asked of a channel with what its voice was set
 * up for, then keeps the voice, drops the request, or stops the voice and queues the new sounds. A
 * voice that is kept only has its volume and pan refreshed. Starting one runs stop, queue,
 * callback, pan and start in that order. When a queue ends, the callback posts the request's event
 * hashes to the main thread, where the fighter is looked up again.
 */
#include "include_Z/Sound/ChannelInfo.h"

#include <cmath>

#include <boost/bind/bind.hpp>
#include <boost/function.hpp>

#include "include_Z/Sound/OneSound.h"
#include "include_Z/Sound/SoundHooks.h"
#include "include_Z/Sound/impl/SoundGlobals.h"
#include "morvane/sfx/sound.h"
#include "morvane/sfx/voice.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

using namespace sound_globals;

namespace {

// Runs on the main thread, handed over from the callback thread: the fighter is looked up again
// there, since it may have gone while the sound played.
void DeliverSoundEvents(SoundSpriteRef sprite, std::array<uint32_t, 5> hashes) {
    SoundHooks& hooks = SoundHooks::Get();
    ZSprite* fighter = hooks.Resolve(sprite);
    // Without a fighter, only a set whose first hash is the wanted event goes on, and the handler
    // then gets a null fighter and a null definition.
    if (fighter == nullptr && hashes[0] != SoundEffect::DodovEventWantedHash()) {
        return;
    }
    hooks.HandleSoundEvents(fighter, fighter ? hooks.Definition(*fighter) : nullptr, hashes.data());
}

// The bind stores its own copies of the reference and the hashes, so the posted call does not
// depend on the channel, which may hold another request by then.
void PostSoundEvents(const SoundSpriteRef& sprite, const std::array<uint32_t, 5>& hashes) {
    SoundEffect::PostToMainThread(boost::bind(&DeliverSoundEvents, sprite, hashes));
}

// A hash of 0 marks an unused slot, so a set of zeros has nothing to deliver.
bool AnyHash(const std::array<uint32_t, 5>& hashes) {
    for (uint32_t h : hashes) {
        if (h != 0) {
            return true;
        }
    }
    return false;
}

// The play number settles the order within one frame: frame 10 play 3 is older than frame 10 play
// 4. Equal pairs are not older either way.
bool Older(const SoundEffect::ChannelState& a, const SoundEffect::ChannelState& b) {
    return a.startFrame < b.startFrame ||
           (a.startFrame == b.startFrame && a.playNumber < b.playNumber);
}

}  // namespace

void ChannelInfo::StopVoice() {
    // The callback goes first, so that cutting the sound short cannot send the follow-up events of
    // a sound that never finished.
    mv::sfx::set_queue_end_callback(voice.get(), boost::function<void()>());
    mv::sfx::stop(voice.get(), 0);
    mv::sfx::purge_queue(voice.get());
}

void ChannelInfo::SyncToDesiredState(int frame, int earliestRollbackFrame, float halfWidth,
                                     float centreX) {
    if (desired.Matches(current)) {
        UpdatePanPositionFromWorldPosition(halfWidth, centreX);
        return;
    }
    // With an earliest frame of 100 and a current frame of 105, a request from frame 90 is stale.
    // If the voice holds a sound from frame 102, that sound belongs to the replaced frames and is
    // stopped.
    if (desired.startFrame < earliestRollbackFrame || desired.startFrame > frame) {
        // A stale request (restored, or from before the re-simulated span). A sound the
        // replaced frames started without requesting it again is stopped.
        if (current.startFrame >= earliestRollbackFrame &&
            desired.startFrame < current.startFrame) {
            StopVoice();
        }
        desired = current;
        return;
    }
    // A chooser that must not interrupt itself loses the new request while one of its sounds is
    // still queued here. A request older than the current one skips this test.
    if (kind == kLocal && desired.chooser && desired.chooser->noSelfInterrupt &&
        desired.startFrame >= current.startFrame && desired.sounds) {
        // Sounds purged a moment ago stay at the queue's front until the engine reports them,
        // so every queued sound is looked at, not only the first.
        boost::shared_ptr<const mv::sfx::sound> queued[mv::sfx::kVoiceQueueCapacity];
        const size_t count =
            mv::sfx::currently_queued(*voice, queued, mv::sfx::kVoiceQueueCapacity);
        for (size_t i = 0; i < count; ++i) {
            if (desired.chooser->WouldBeInterruptingMyself(queued[i], *desired.sounds)) {
                desired = current;
                return;
            }
        }
    }
    // From here on the old sound is gone. Since current takes the request before the checks below,
    // each early return leaves a silent voice with the request recorded as handled.
    StopVoice();
    current = desired;
    hasPosition = false;

    // A global sound for a source cancels that source's older request of the same kind on its
    // local channel.
    if (current.selection && static_cast<uint32_t>(current.channel) <= 25 &&
        current.selection->kind != 4 && current.selection->kind != 6) {
        ChannelInfo* local = current.soundKind == SoundEffect::kSoundVoice
                                 ? GetLocalVOChannel(current.channel)
                                 : GetLocalSFXChannel(current.channel);
        // The cleared request takes this one's frame and play number, so the local channel's own
        // step sees a fresh change and not a stale one.
        if (local && local != this && Older(local->desired, current)) {
            local->desired.Clear();
            local->desired.startFrame = current.startFrame;
            local->desired.playNumber = current.playNumber;
            local->desired.channel = current.channel;
        }
    }
    if (current.soundKind == SoundEffect::kSoundNothing) {
        return;
    }
    if (!current.sounds || current.sounds->empty() || !gDevice || !current.selection ||
        current.selection->soundIndices.empty()) {
        return;
    }
    const std::vector<uint16_t>& indices = current.selection->soundIndices;
    const std::vector<OneSound>& sounds = *current.sounds;
    if (indices[0] >= sounds.size() || !sounds[indices[0]].sound) {
        return;
    }
    for (size_t i = 0; i < indices.size(); ++i) {
        // Only the last sound carries the end-of-stream flag: three indices are queued with 0, 0
        // and the flag, and so play as one sequence.
        const uint32_t flags = i + 1 == indices.size() ? mv::sfx::kQueueEndOfStream : 0;
        // Indices come from character files, so each is checked against the list.
        const bool playable = indices[i] < sounds.size() && sounds[indices[i]].sound;
        if (!playable || !mv::sfx::queue(voice.get(), sounds[indices[i]].sound, flags)) {
            // Nothing of the request plays: the current state says so, so it is not taken for
            // a playing sound by the rollback and self-interrupt rules.
            ZOutputFunc("ChannelInfo::SyncToDesiredState: sound %u of channel %d %s\n",
                        static_cast<unsigned>(indices[i]), current.channel,
                        playable ? "could not be queued" : "is not playable");
            StopVoice();
            current.soundKind = SoundEffect::kSoundNothing;
            return;
        }
    }

    // A voice has one queue-end callback, so fighter events take precedence over the voice-over
    // end notice.
    const bool fighterEvent = kind != kGlobalStereo && current.isPrimary &&
                              AnyHash(current.appendHashes) &&
                              (SoundHooks::Get().Resolve(current.sprite) != nullptr ||
                               current.appendHashes[0] == SoundEffect::DodovEventWantedHash());
    if (fighterEvent) {
        mv::sfx::set_queue_end_callback(
            voice.get(), boost::bind(&PostSoundEvents, current.sprite, current.appendHashes));
    } else if (current.isVO) {
        mv::sfx::set_queue_end_callback(voice.get(), &SoundEffect::SetVOEnd);
    }

    // Maps a pan value centred on 128 to a position for a half width of 128. Pan 255 gives 127 *
    // 0.707, cut to 89, then t of about 0.75 and levels of about 0.39 and 0.92.
    const auto panFromValue = [this]() {
        hasPosition = true;
        positionX = static_cast<int32_t>((current.pan - 128) * 0.707);
        UpdatePanPositionFromWorldPosition(128.0f, 0.0f);
        hasPosition = false;
    };
    if (kind == kGlobalStereo) {
        hasPosition = false;
        UpdatePanPositionFromWorldPosition(128.0f, 0.0f);
    } else if (current.isScreenSound) {
        // The reference is cleared in both states, so they still agree and no fighter's position
        // replaces the pan value.
        desired.sprite = SoundSpriteRef();
        current.sprite = SoundSpriteRef();
        panFromValue();
    } else if (current.isVO) {
        panFromValue();
    } else {
        hasPosition = true;
        positionX = current.positionX;
        UpdatePanPositionFromWorldPosition(halfWidth, centreX);
    }
    // This comes before the start, so it cannot wipe out an end notice from the sound being
    // started.
    SoundEffect::UnsetVOEnd();
    mv::sfx::start(voice.get(), 0);
}

void ChannelInfo::UpdatePanPositionFromWorldPosition(float halfWidth, float centreX) {
    float volume = current.soundKind == SoundEffect::kSoundVoice ? gCurrentVOOptionVolume
                                                                 : gCurrentSFXOptionVolume;
    // Values from 0 to 512 scale the option volume, 128 giving about half and 512 about double.
    // 255 needs no scaling, and a negative value becomes huge through the cast and is ignored.
    const uint32_t requested = static_cast<uint32_t>(current.volume);
    if (requested <= 512 && requested != 255) {
        volume = static_cast<float>(volume * (current.volume / 255.0));
    }
    mv::sfx::set_volume(voice.get(), volume, 0);
    if (kind == kGlobalStereo) {
        return;
    }
    SoundHooks& hooks = SoundHooks::Get();
    // The position is read anew at each update so that the pan follows the fighter. Once the
    // fighter is gone, the last position stays in use.
    if (ZSprite* fighter = hooks.Resolve(current.sprite)) {
        hasPosition = true;
        positionX = hooks.PositionX(*fighter);
    }
    float levels[2] = {0.70710677f, 0.70710677f};
    if (hasPosition) {
        // A sound at the edge, one half width from the centre, gets t of about 0.85, so it is
        // still faintly heard on the far side. Full separation needs about 1.41 half widths.
        // halfWidth must not be 0.
        const float t = ((positionX - centreX) / halfWidth) * 0.707f * 0.5f + 0.5f;
        if (t < 0.0f) {
            levels[0] = 1.0f;
            levels[1] = 0.0f;
        } else if (t > 1.0f) {
            levels[0] = -4.371139e-8f;
            levels[1] = 1.0f;
        } else {
            // The squares of cosine and sine add up to 1, which keeps the loudness even as the
            // sound moves across. At t = 0.5 both levels are the 0.707 used without a position.
            const float theta = t * 3.1415927f * 0.5f;
            levels[0] = std::cos(theta);
            levels[1] = std::sin(theta);
        }
    }
    mv::sfx::set_output_volumes(voice.get(), levels, 2, 0);
}

ChannelInfo* GetLocalSFXChannel(int n) {
    return n >= 0 && n < static_cast<int>(gLocalSFXChannels.size()) ? &gLocalSFXChannels[n]
                                                                    : nullptr;
}

// Channel numbers come from requests and may exceed the list, so callers must test for null.
ChannelInfo* GetLocalVOChannel(int n) {
    return n >= 0 && n < static_cast<int>(gLocalVOChannels.size()) ? &gLocalVOChannels[n] : nullptr;
}
