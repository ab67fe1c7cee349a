/*
 * Keeps a map from UI sound id to either a decoded WAV or a parsed event description, and plays
 * entries from it on request. Loading checks the name, opens the file through the shell data hooks
 * and picks the parser by its ending. Playing sends an event entry to the installed game services,
 * and a WAV entry to the mono or stereo voice list according to its channel count. A device must
 * be set before Init, because without one no voices are made; sounds are loaded after Init, which
 * empties the map.
 */
#include "ui/views/manager/DodovSoundSystem.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>

#include "morvane/binary_reader.h"
#include "morvane/input_file.h"
#include "morvane/sfx/device.h"
#include "morvane/sfx/sound.h"
#include "morvane/sfx/voice.h"
#include "morvane/sfx/wave.h"
#include "platformd/log/RefusalLog.h"
#include "system/DJB2Hash.h"
#include "system/ShellDataHooks.h"
#include "system/ZOutput.h"
#include "ui/views/manager/DodovRenderer.h"

namespace {

class OffersNothing final : public DodovSoundSystem::GameServices {};

OffersNothing gOffersNothing;

constexpr int kVoicesPerList = 8;
// 1/sqrt(2): a mono sound sent to two outputs at this gain keeps its total power, since 0.7071² +
// 0.7071² = 1.
constexpr float kCentred = 0.70710677f;
const char kConfirmPrefix[] = "UISound/charconfirm.";

std::vector<std::string> Tokens(const std::string& line) {
    std::vector<std::string> tokens;
    std::string current;
    for (char c : line) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Blanks, control characters and bytes outside ASCII all separate tokens, so a carriage
        // return or a byte-order mark never sticks to a word. The unsigned cast makes the upper
        // test work where char is signed.
        if (u <= ' ' || u >= 0x80) {
            if (!current.empty()) {
                tokens.push_back(current);
                current.clear();
            }
        } else {
            current += c;
        }
    }
    if (!current.empty()) {
        tokens.push_back(current);
    }
    return tokens;
}

// Compares only the keyword's length, ignoring case, so a token such as "pan:" counts as PAN.
bool Keyword(const std::string& token, const char* keyword) {
    return strncasecmp(token.c_str(), keyword, std::strlen(keyword)) == 0;
}

bool EndsWith(const std::string& text, const char* end) {
    const size_t n = std::strlen(end);
    return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
}

}  // namespace

DodovSoundSystem::GameServices& DodovSoundSystem::GameServices::Get() {
    return Seam<GameServices>::Get(gOffersNothing);
}

DodovSoundSystem::DodovSoundSystem() = default;

DodovSoundSystem::~DodovSoundSystem() {
    DeInitChannels();
    mSounds.clear();
}

// Backslashes are turned first so that the checks for ".." see one kind of separator.
// "UISound\a.wav" becomes "temp/UI/Win/UISound/a.wav"; on refusal *out is left as it was.
bool DodovSoundSystem::SoundFileName(const std::string& name, std::string* out) {
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    // Scene files name sounds inside the UI folder: nothing absolute, nothing above it.
    if (path.empty() || path[0] == '/' || path.find(':') != std::string::npos || path == ".." ||
        path.compare(0, 3, "../") == 0 || path.find("/../") != std::string::npos ||
        EndsWith(path, "/..")) {
        return false;
    }
    *out = "temp/UI/Win/" + path;
    return true;
}

bool DodovSoundSystem::ParseDescription(const std::string& text, SoundMapEntry* out) {
    uint32_t event = 0;
    int32_t pan = 128;
    float slot = 0.0f;
    size_t at = 0;
    // A last line without a newline is still read: its end becomes the text's size, and the next
    // start, one past that, ends the loop.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(at, end - at);
        at = end + 1;
        const size_t comment = line.find('#');
        if (comment != std::string::npos) {
            line.erase(comment);
        }
        const std::vector<std::string> tokens = Tokens(line);
        if (tokens.size() < 2) {
            continue;
        }
        if (Keyword(tokens[0], "EVENT")) {
            event = DJB2Hash(tokens[1].c_str(), 5381u);
        } else if (Keyword(tokens[0], "PAN")) {
            int value = 0;
            if (std::sscanf(tokens[1].c_str(), "%d", &value) != 1) {
                value = 0;
            }
            pan = std::min(255, std::max(0, value));
        } else if (Keyword(tokens[0], "SOUNDSLOT")) {
            const std::string& a = tokens[1];
            // A quoted slot name is hashed without its quotes, at most 350 characters of it. The
            // hash's bits are copied into the float unchanged, so the value is then a bit pattern
            // and not a quantity.
            if (a.size() > 2 && a.front() == '"' && a.back() == '"') {
                const std::string inner = a.substr(1, std::min<size_t>(a.size() - 2, 350));
                const uint32_t hash = DJB2Hash(inner.c_str(), 5381u);
                std::memcpy(&slot, &hash, sizeof slot);
            } else {
                float first = 0.0f;
                float second = 0.0f;
                // An unquoted slot takes its value from the third token, as a fraction or a plain
                // number: "3/4" gives 0.75 and "2" gives 2. A missing or unreadable token gives 0.
                const int read = tokens.size() > 2
                                     ? std::sscanf(tokens[2].c_str(), "%f/%f", &first, &second)
                                     : 0;
                slot = read == 2 ? first / second : read == 1 ? first : 0.0f;
            }
        }
    }
    // Zero stands for no EVENT line seen; *out is written only past this point.
    if (event == 0) {
        return false;
    }
    *out = SoundMapEntry();
    out->eventSound = true;
    out->event = event;
    out->pan = pan;
    out->slotValue = slot;
    return true;
}

void DodovSoundSystem::Init() {
    if (!mDevice) {
        return;
    }
    mSounds.clear();
    InitChannels();
    mNextMono = 0;
    mNextStereo = 0;
}

void DodovSoundSystem::InitChannels() {
    if (!mDevice) {
        return;
    }
    for (auto* list : {&mMonoVoices, &mStereoVoices}) {
        list->resize(kVoicesPerList);
        for (auto& voice : *list) {
            // A voice that could not be made stays as a null slot, so every user of the lists
            // tests for null.
            voice = mv::sfx::create_voice(mDevice);
            if (voice) {
                mv::sfx::set_volume(voice.get(), 0.8f, 0);
            }
        }
    }
}

void DodovSoundSystem::DeInitChannels() {
    mMonoVoices.clear();
    mStereoVoices.clear();
}

void DodovSoundSystem::OnLoadSound(unsigned id, const char* name) {
    if (DodovRenderer::GetSKIPLoadingThings() || name == nullptr) {
        return;
    }
    std::string used = name;
    const size_t prefix = sizeof kConfirmPrefix - 1;
    // For "UISound/charconfirm.ABC.wav" the character is "ABC", and the Japanese file is
    // "UISound/JP_chars/charconfirm.ABC.wav". Description files keep their name.
    if (used.compare(0, prefix, kConfirmPrefix) == 0 && used.find(".txt") == std::string::npos) {
        const std::string rest = used.substr(prefix);
        const std::string character = rest.substr(0, rest.find('.'));
        if (GameServices::Get().UseJapaneseVoice(character)) {
            used = "UISound/JP_chars/charconfirm." + rest;
        }
    }
    std::string path;
    if (!SoundFileName(used, &path)) {
        theRefusalLog.Note("a UI sound name outside the game's files", "%s", name);
        return;
    }
    boost::shared_ptr<mv::input_file> file = ShellDataHooks::Get().BindFile(path);
    if (!file) {
        return;
    }
    boost::shared_ptr<mv::binary_reader> reader = file->open_read(0);
    if (!reader) {
        return;
    }
    if (EndsWith(path, ".txt")) {
        std::string text(static_cast<size_t>(file->size()), '\0');
        if (!text.empty()) {
            // Cuts the buffer to the count the read returned, so no zero filler reaches the parser
            // after a short read.
            text.resize(reader->read(&text[0], text.size()));
        }
        SoundMapEntry entry;
        if (ParseDescription(text, &entry)) {
            mSounds[id] = entry;
        }
        return;
    }
    // A decoding error is logged and ends here; the map is assigned only after success, so an
    // entry already under this id survives a failed load.
    try {
        boost::shared_ptr<const mv::sfx::wave> wave = mv::sfx::create_wave_wav(*reader);
        if (!wave) {
            return;
        }
        SoundMapEntry entry;
        entry.sound = mv::sfx::create_sound(wave);
        // Hashes the name as the caller gave it, not the Japanese replacement, so a play by name
        // finds the sound whichever file was read.
        entry.nameHash = DJB2Hash(name, 5381u);
        mSounds[id] = entry;
    } catch (const std::exception& e) {
        theRefusalLog.Note("a UI sound that cannot be decoded", "%s: %s", path.c_str(), e.what());
    }
}

void DodovSoundSystem::OnUnloadSound(unsigned id) {
    mSounds.erase(id);
}

const DodovSoundSystem::SoundMapEntry* DodovSoundSystem::GetEntry(unsigned id) const {
    const auto found = mSounds.find(id);
    return found != mSounds.end() ? &found->second : nullptr;
}

// Takes the list's voices in turn without asking whether one is still busy: with eight voices, the
// ninth sound cuts off the first if that is still playing. The caller's index is advanced even
// when the slot is null, so the next play tries another voice.
void DodovSoundSystem::PlayOn(std::vector<boost::shared_ptr<mv::sfx::voice>>& voices, int& next,
                              const boost::shared_ptr<const mv::sfx::sound>& sound, bool mono,
                              float volume) {
    if (voices.empty()) {
        return;  // no voices made yet: nothing plays
    }
    next = next % static_cast<int>(voices.size());
    mv::sfx::voice* voice = voices[static_cast<size_t>(next)].get();
    next = (next + 1) % static_cast<int>(voices.size());
    if (voice == nullptr) {
        return;
    }
    mv::sfx::stop(voice, 0);
    if (mono) {
        const float centred[2] = {kCentred, kCentred};
        mv::sfx::set_output_volumes(voice, centred, 2, 0);
    }
    mv::sfx::set_volume(voice, volume, 0);
    mv::sfx::play(voice, sound);
}

void DodovSoundSystem::OnPlaySound(unsigned id, float volume) {
    if (!mDevice || mv::sfx::is_sound_disabled(*mDevice) || !mv::sfx::is_device_ready(*mDevice) ||
        DodovRenderer::GetSKIPLoadingThings()) {
        return;
    }
    float scale = 1.0f;
    // Here the id is a name hash; a match swaps it for the map's own key, and the scale stays 1
    // because the negative volume is only a marker.
    if (volume < 0.0f) {
        for (const auto& entry : mSounds) {
            if (entry.second.nameHash == id) {
                id = entry.first;
                break;
            }
        }
    } else {
        // A play can lower the effects volume but not raise it: 1.5 counts as 1.
        scale = std::min(volume, 1.0f);
    }
    const SoundMapEntry* entry = GetEntry(id);
    if (entry == nullptr) {
        return;
    }
    if (entry->eventSound) {
        // Event sounds get the play's scale alone; mVolume is not multiplied in here, unlike for
        // WAV sounds below.
        GameServices::Get().PlayEvent(entry->event, entry->pan, entry->slotValue, scale);
        return;
    }
    if (!entry->sound) {
        return;
    }
    const bool mono = mv::sfx::channels(*mv::sfx::source(*entry->sound)) == 1;
    // With the default volume of 0.8, a play at 0.5 sets its voice to 0.4.
    PlayOn(mono ? mMonoVoices : mStereoVoices, mono ? mNextMono : mNextStereo, entry->sound, mono,
           mVolume * scale);
}

// The value is stored even without a ready device, so later plays use it. Existing voices are set
// to it directly, without the scale their current sound was started with.
void DodovSoundSystem::SetVolume(float volume) {
    mVolume = volume;
    if (!mDevice || mv::sfx::is_sound_disabled(*mDevice) || !mv::sfx::is_device_ready(*mDevice)) {
        return;
    }
    for (auto* list : {&mMonoVoices, &mStereoVoices}) {
        for (auto& voice : *list) {
            if (voice) {
                mv::sfx::set_volume(voice.get(), volume, 0);
            }
        }
    }
}

// Queues are purged before the voices stop, so no queued sound is left to follow. Event sounds are
// not reached, as they do not use these voices.
void DodovSoundSystem::StopAll() {
    if (!mDevice) {
        return;
    }
    for (auto* list : {&mMonoVoices, &mStereoVoices}) {
        for (auto& voice : *list) {
            if (voice) {
                mv::sfx::purge_queue(voice.get());
                mv::sfx::stop(voice.get(), 0);
            }
        }
    }
}
