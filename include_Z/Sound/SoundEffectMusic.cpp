// Music of SoundEffect: a start part followed by a repeating loop part on the main music voice,
// and a looping second layer cross-faded against it.
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>

#include <boost/bind/bind.hpp>
#include <boost/function.hpp>

#include "include_Z/Sound/SoundEffect.h"
#include "include_Z/Sound/impl/SoundGlobals.h"
#include "morvane/binary_reader.h"
#include "morvane/input_file.h"
#include "morvane/sfx/sound.h"
#include "morvane/sfx/voice.h"
#include "morvane/sfx/wave.h"
#include "system/LoadingAnimationScoped.h"
#include "system/ShellDataHooks.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

namespace sound_globals {

// Plays music on two voices: a main one that runs a start part and then a loop part over and over,
// and a second looping layer mixed in by a fade amount. Looping is driven by queue-end callbacks:
// each pass queues the next, on the device's thread, so queuing is done under gMusicLock.
// Callbacks carry the gMusicGeneration they were bound under, and raising it in StopMusic makes
// the older ones void. LoadMusic unloads first, because one part is read into a static buffer that
// the previous music may still be using.
std::mutex gMusicLock;
uint64_t gMusicGeneration = 0;
boost::shared_ptr<mv::sfx::voice> gMusicChannel;
boost::shared_ptr<mv::sfx::voice> gTembrelMusicChannel;
boost::shared_ptr<mv::sfx::sound> gMusicStartWAV;
boost::shared_ptr<mv::sfx::sound> gMusicLoopWAV;
boost::shared_ptr<mv::sfx::sound> gMusicTembrelLoopWAV;
std::string gCurrentMusicStartName;
std::string gCurrentMusicLoopName;
std::string gCurrentMusicTembrelLoopName;
float MUSIC_VOLUME_MAX = 0.35f;
float gMusicVolume_Settings = 1.0f;
float gMusicVolumeCache = 1.0f;
float gTembrelMusicFadeAmount = 0.0f;
bool gIsLooping = false;
bool gUserMusic = false;
bool gMusicMuted = false;
std::vector<char> MUSIC_BIG_FILE_MEM;

void ApplyMusicVolumes() {
    const float u = gUserMusic ? 0.0f : 1.0f;
    // With cache 1, maximum 0.35 and setting 0.8, k is 0.28; a fade of 0.25 then gives the main
    // voice 0.21 and the second one 0.077. User music makes both zero.
    const float k = gMusicVolumeCache * MUSIC_VOLUME_MAX * u * gMusicVolume_Settings;
    const float f = gTembrelMusicFadeAmount;
    if (gMusicChannel) {
        mv::sfx::set_volume(gMusicChannel.get(), k * (1.0f - f), 0);
    }
    if (gTembrelMusicChannel) {
        mv::sfx::set_volume(gTembrelMusicChannel.get(), k * 1.1f * f, 0);
    }
}

}  // namespace sound_globals

using namespace sound_globals;

namespace {

// Music parts still alive anywhere (the globals, a voice's queue, a callback on its way). Each
// part's last owner counts it down, so unloading can wait until none is left before the static
// buffer is used again.
std::mutex gRetiredLock;
std::condition_variable gRetired;
int gLiveMusicParts = 0;
// Bounds the wait should the engine never report the parts' ends (it does while it runs).
constexpr std::chrono::seconds kRetireBound{2};

// `part` under a shared pointer whose last release counts the part down.
boost::shared_ptr<mv::sfx::sound> CountedPart(boost::shared_ptr<mv::sfx::sound> part) {
    {
        // A null part is counted as well, because a shared pointer's deleter runs for a null
        // pointer too; up and down stay balanced.
        std::lock_guard<std::mutex> hold(gRetiredLock);
        ++gLiveMusicParts;
    }
    mv::sfx::sound* raw = part.get();
    return boost::shared_ptr<mv::sfx::sound>(raw, [part](mv::sfx::sound*) mutable {
        // The sound is released before the count drops, so a waiter that sees 0 knows the wrapped
        // sound has been let go.
        part.reset();
        std::lock_guard<std::mutex> hold(gRetiredLock);
        --gLiveMusicParts;
        gRetired.notify_all();
    });
}

void LoopMusic(uint64_t generation);
void LoopTembrel(uint64_t generation);

// Caller holds gMusicLock.
void QueueLoopLocked() {
    if (!gDevice || !gMusicChannel || !gMusicLoopWAV) {
        return;
    }
    if (mv::sfx::queue(gMusicChannel.get(), gMusicLoopWAV, mv::sfx::kQueueEndOfStream)) {
        // Bound before the start, so the end of this pass finds its callback in place. Rebinding
        // on each pass is what keeps the loop going.
        mv::sfx::set_queue_end_callback(gMusicChannel.get(),
                                        boost::bind(&LoopMusic, gMusicGeneration));
        mv::sfx::start(gMusicChannel.get(), 0);
        gIsLooping = true;
    }
}

void LoopMusic(uint64_t generation) {
    std::lock_guard<std::mutex> hold(gMusicLock);
    // A callback already on its way when the music was stopped queues nothing.
    if (generation == gMusicGeneration) {
        QueueLoopLocked();
    }
}

// Caller holds gMusicLock.
void QueueTembrelLocked() {
    if (!gDevice || !gTembrelMusicChannel || !gMusicTembrelLoopWAV) {
        return;
    }
    if (mv::sfx::queue(gTembrelMusicChannel.get(), gMusicTembrelLoopWAV,
                       mv::sfx::kQueueEndOfStream)) {
        // Both layers share one generation, so a single StopMusic ends both loops.
        mv::sfx::set_queue_end_callback(gTembrelMusicChannel.get(),
                                        boost::bind(&LoopTembrel, gMusicGeneration));
        mv::sfx::start(gTembrelMusicChannel.get(), 0);
    }
}

void LoopTembrel(uint64_t generation) {
    std::lock_guard<std::mutex> hold(gMusicLock);
    if (generation == gMusicGeneration) {
        QueueTembrelLocked();
    }
}

// Caller holds gMusicLock.
void SilenceLocked(mv::sfx::voice* v) {
    if (v) {
        // The callback goes before the stop and the purge, so that neither can set off another
        // pass.
        mv::sfx::set_queue_end_callback(v, boost::function<void()>());
        mv::sfx::stop(v, 0);
        mv::sfx::purge_queue(v);
    }
}

// A music part from a game file; into `buffer` when given and large enough, else into memory of
// its own. Null when missing or unreadable.
boost::shared_ptr<mv::sfx::sound> LoadPart(const boost::shared_ptr<mv::input_file>& file,
                                           std::vector<char>* buffer) {
    if (!file) {
        return boost::shared_ptr<mv::sfx::sound>();
    }
    try {
        const boost::shared_ptr<mv::binary_reader> reader = file->open_read(0);
        boost::shared_ptr<const mv::sfx::wave> wave =
            buffer && !buffer->empty()
                ? mv::sfx::create_wave_wav(*reader, buffer->data(), buffer->size())
                : mv::sfx::create_wave_wav(*reader);
        return CountedPart(mv::sfx::create_sound(wave));
    } catch (const std::exception& e) {
        ZOutputFunc("SoundEffect:  Music part not playable (%s)\n", e.what());
        return boost::shared_ptr<mv::sfx::sound>();
    }
}

boost::shared_ptr<mv::input_file> BindWav(const std::string& name) {
    return name.empty() ? boost::shared_ptr<mv::input_file>()
                        : ShellDataHooks::Get().BindFile(name + ".wav");
}

int FileSize(const boost::shared_ptr<mv::input_file>& file) {
    // Clamped before narrowing: a file of 3 billion bytes reports 2147483647 instead of a negative
    // size.
    return file ? static_cast<int>(std::min<uint64_t>(file->size(), INT32_MAX)) : 0;
}

}  // namespace

void SoundEffect::StaticInit(bool musicOff) {
    gMusicMuted = musicOff;
}

bool SoundEffect::IsMusicMuted() {
    return gMusicMuted;
}

bool SoundEffect::LoadMusic(const std::string& start, const std::string& loop) {
    GameState::LoadingAnimationScoped loading;
    // The same pair is left as it is and reported as false. If neither part could be read, the
    // names stay empty, so the same request tries again next time.
    if (start == gCurrentMusicStartName && loop == gCurrentMusicLoopName) {
        return false;
    }
    ZOutputFunc("SoundEffect:  Unloading music\n");
    // The unload waits for the old parts to go, since LoadPart below may overwrite the buffer they
    // were read into.
    UnloadMusic();
    gTembrelMusicFadeAmount = 0.0f;
    const boost::shared_ptr<mv::input_file> startFile = BindWav(start);
    const boost::shared_ptr<mv::input_file> loopFile = BindWav(loop);
    const int startSize = FileSize(startFile);
    const int loopSize = FileSize(loopFile);
    ZOutputFunc("SoundEffect:  Music start size %d, loop size %d, static buffer size %d\n",
                startSize, loopSize, static_cast<int>(MUSIC_BIG_FILE_MEM.size()));
    // The bigger part takes the buffer and the other gets its own memory; a start of 4 MB and a
    // loop of 9 MB puts the loop there, as does a tie.
    const bool startInBuffer = loopSize < startSize;
    ZOutputFunc("SoundEffect:  Music - %s goes into static buffer\n",
                startInBuffer ? "start" : "loop");
    boost::shared_ptr<mv::sfx::sound> startPart =
        LoadPart(startFile, startInBuffer ? &MUSIC_BIG_FILE_MEM : nullptr);
    boost::shared_ptr<mv::sfx::sound> loopPart =
        LoadPart(loopFile, startInBuffer ? nullptr : &MUSIC_BIG_FILE_MEM);
    // The files are read before the lock is taken, so the device's thread is not held up by the
    // loading.
    std::lock_guard<std::mutex> hold(gMusicLock);
    if (startPart) {
        gMusicStartWAV = startPart;
        ZOutputFunc("SoundEffect:  Music start file loaded!\n");
    }
    if (loopPart) {
        gMusicLoopWAV = loopPart;
        ZOutputFunc("SoundEffect:  Music loop file loaded!\r\n");
    }
    if (gMusicStartWAV || gMusicLoopWAV) {
        gCurrentMusicStartName = start;
        gCurrentMusicLoopName = loop;
    }
    return true;
}

void SoundEffect::StartMusic(float baseVolume) {
    if (gMusicMuted || !gDevice) {
        return;
    }
    // Without a start part the loop part opens the music, and LoopMusic repeats it from there.
    boost::shared_ptr<mv::sfx::sound> first = gMusicStartWAV ? gMusicStartWAV : gMusicLoopWAV;
    if (!first) {
        return;
    }
    MUSIC_VOLUME_MAX = baseVolume > 0.0f ? baseVolume : 0.5f;
    // StopMusic takes gMusicLock itself, so it must run before the lock below. It also raises the
    // generation, which the callback bound further down has to carry.
    StopMusic();
    gMusicVolumeCache = 1.0f;
    ApplyMusicVolumes();
    std::lock_guard<std::mutex> hold(gMusicLock);
    if (!mv::sfx::queue(gMusicChannel.get(), first, mv::sfx::kQueueEndOfStream)) {
        return;
    }
    mv::sfx::set_queue_end_callback(gMusicChannel.get(), boost::bind(&LoopMusic, gMusicGeneration));
    mv::sfx::start(gMusicChannel.get(), 0);
    gIsLooping = false;
    gTembrelMusicFadeAmount = 0.0f;
}

void SoundEffect::DoLoopMusic() {
    std::lock_guard<std::mutex> hold(gMusicLock);
    QueueLoopLocked();
}

void SoundEffect::DoLoopEarly() {
    std::lock_guard<std::mutex> hold(gMusicLock);
    // Once gIsLooping is set the loop is already queued and further calls add nothing.
    if (!gIsLooping && gMusicLoopWAV) {
        QueueLoopLocked();
    }
}

void SoundEffect::StopMusic() {
    if (gDevice) {
        std::lock_guard<std::mutex> hold(gMusicLock);
        // Loop callbacks bound before this point do nothing from now on.
        ++gMusicGeneration;
        SilenceLocked(gMusicChannel.get());
        SilenceLocked(gTembrelMusicChannel.get());
    }
    gTembrelMusicFadeAmount = 0.0f;
}

void SoundEffect::UnloadMusic() {
    StopMusic();
    gTembrelMusicFadeAmount = 0.0f;
    {
        std::lock_guard<std::mutex> hold(gMusicLock);
        // Released under the lock because the loop callbacks read these pointers on the device's
        // thread. Their deleters take gRetiredLock inside it, so nothing may take the two locks
        // the other way round.
        gMusicStartWAV.reset();
        gMusicLoopWAV.reset();
        gMusicTembrelLoopWAV.reset();
        gCurrentMusicStartName.clear();
        gCurrentMusicLoopName.clear();
        gCurrentMusicTembrelLoopName.clear();
    }
    // The voices let go of the parts as the engine reports the purged buffers, and nothing can
    // queue them again after StopMusic.
    std::unique_lock<std::mutex> hold(gRetiredLock);
    // gMusicLock is free during this wait, so a callback that needs it can finish and let go of
    // its part. After two seconds the call logs the count and goes on.
    if (!gRetired.wait_for(hold, kRetireBound, [] { return gLiveMusicParts == 0; })) {
        ZOutputFunc("Music wasn't unique! Count %d\n", gLiveMusicParts);
    }
}

void SoundEffect::PauseMusic(bool pause) {
    if (!gDevice) {
        return;
    }
    std::lock_guard<std::mutex> hold(gMusicLock);
    if (pause) {
        // The queue and the generation are left alone, so the resume below carries on with what
        // was queued.
        mv::sfx::stop(gMusicChannel.get(), 0);
        mv::sfx::stop(gTembrelMusicChannel.get(), 0);
        return;
    }
    // Voices faded out completely stay stopped: a fade of 1 resumes the second layer alone, 0 the
    // main voice alone, 0.3 both.
    if (gTembrelMusicFadeAmount < 1.0f) {
        mv::sfx::start(gMusicChannel.get(), 0);
    }
    if (gTembrelMusicFadeAmount > 0.0f) {
        mv::sfx::start(gTembrelMusicChannel.get(), 0);
    }
}

void SoundEffect::SetMusicVolume(float v) {
    if (!gDevice) {
        return;
    }
    gMusicVolumeCache = v;
    ApplyMusicVolumes();
}

void SoundEffect::SetUserBGMusicState(bool on) {
    if (!gDevice) {
        return;
    }
    gUserMusic = on;
    ApplyMusicVolumes();
}

void OptionsSetMusicVolume(float v) {
    if (!gDevice) {
        return;
    }
    gMusicVolume_Settings = SoundEffect::VANTORELLE_VOLUME_IS_LOUD_MULTIPLIER * v;
    ApplyMusicVolumes();
}

bool SoundEffect::LoadTembrelMusic(const std::string& name) {
    GameState::LoadingAnimationScoped loading;
    if (name == gCurrentMusicTembrelLoopName) {
        return false;
    }
    gTembrelMusicFadeAmount = 0.0f;
    const boost::shared_ptr<mv::input_file> file = BindWav(name);
    ZOutputFunc("SoundEffect:  TEMBREL Music start loop size %d\n", FileSize(file));
    // Given no buffer, because the static one may hold a part of the main music.
    boost::shared_ptr<mv::sfx::sound> part = LoadPart(file, nullptr);
    std::lock_guard<std::mutex> hold(gMusicLock);
    if (part) {
        gMusicTembrelLoopWAV = part;
        ZOutputFunc("SoundEffect:  TEMBREL Music loop file loaded!\n");
    }
    if (gMusicTembrelLoopWAV) {
        gCurrentMusicTembrelLoopName = name;
    }
    return true;
}

void SoundEffect::DoLoopTembrelMusic() {
    std::lock_guard<std::mutex> hold(gMusicLock);
    QueueTembrelLocked();
}

void SoundEffect::SetTembrelMusicFadeAmount(float f) {
    const float old = gTembrelMusicFadeAmount;
    gTembrelMusicFadeAmount = f;
    if (!gMusicTembrelLoopWAV) {
        // Without a loaded layer the fade is held at 0, so the main voice is not lowered in favour
        // of nothing.
        gTembrelMusicFadeAmount = 0.0f;
        return;
    }
    if (!gDevice) {
        return;
    }
    {
        std::lock_guard<std::mutex> hold(gMusicLock);
        // Voices are started and stopped only when the fade crosses an end of its range. From 0 to
        // 0.4 the layer is queued, from 0.4 to 0.7 the volumes alone change, and from 0.7 to 1 the
        // main voice stops with its queue kept, so falling below 1 can start it again.
        if (old > 0.0f && f <= 0.0f) {
            SilenceLocked(gTembrelMusicChannel.get());
        } else if (old <= 0.0f && f > 0.0f) {
            // Whatever is still queued is dropped, so the layer begins with one fresh pass.
            mv::sfx::purge_queue(gTembrelMusicChannel.get());
            QueueTembrelLocked();
        }
        if (old < 1.0f && f >= 1.0f) {
            mv::sfx::stop(gMusicChannel.get(), 0);
        } else if (old >= 1.0f && f < 1.0f) {
            mv::sfx::start(gMusicChannel.get(), 0);
        }
    }
    if (f != old) {
        ApplyMusicVolumes();
    }
}

float SoundEffect::GetTembrelMusicFadeAmount() {
    return gTembrelMusicFadeAmount;
}
