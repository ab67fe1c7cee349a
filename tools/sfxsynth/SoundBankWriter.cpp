/*
 * Builds a sound bank in memory from its text source. Build first goes through all the lines,
 * gathering events and, for each sound name not met before, a rendered WAV; only then does it lay
 * out the bytes. Events refer to sounds by their place in `waves`, so the sound list must be
 * written in that same order. When a line fails, the caller's `bytes` stay as they were.
 */
#include "tools/sfxsynth/SoundBankWriter.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "system/DJB2Hash.h"
#include "tools/sfxsynth/SoundScript.h"
#include "tools/sfxsynth/WavWriter.h"

namespace {

// Lowest byte first, as many bytes as the type has. The types of the literals in Build are
// therefore part of the format: uint8_t{0} adds one byte, int32_t{1} adds 01 00 00 00.
template <class T>
void Put(std::string* out, T value) {
    for (size_t i = 0; i < sizeof(T); ++i) {
        out->push_back(static_cast<char>((static_cast<uint64_t>(value) >> (8 * i)) & 0xff));
    }
}

// Copies the bits. Put on the float itself would convert the value and store 1.0 as 1 instead of
// 0x3F800000.
void PutFloat(std::string* out, float value) {
    uint32_t bits = 0;
    static_assert(sizeof(bits) == sizeof(value), "a float is 32 bits");
    std::memcpy(&bits, &value, sizeof(bits));
    Put(out, bits);
}

bool ReadText(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    *text = all.str();
    // An empty file counts as read: copying nothing marks `all` as failed, not `in`.
    return static_cast<bool>(in);
}

}  // namespace

bool SoundBankWriter::Build(const std::string& path, std::string* bytes, std::string* error,
                            const std::string& sampleFolder) {
    std::string text;
    if (!ReadText(path, &text)) {
        *error = path + ": cannot be read";
        return false;
    }
    // The slash is kept so that a sound's name can be appended: "banks/a.bank" gives "banks/", and
    // a bare file name gives an empty folder.
    const size_t slash = path.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    struct Event {
        uint32_t hash;
        std::vector<uint16_t> sounds;
    };
    std::vector<Event> events;
    std::map<std::string, uint16_t> soundIndex;
    std::vector<std::string> waves;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        const std::string where = path + ":" + std::to_string(lineNumber) + ": ";
        // Without a '#', find returns npos and the whole line is kept.
        line = line.substr(0, line.find('#'));
        std::istringstream stream(line);
        std::vector<std::string> w;
        for (std::string word; stream >> word;) {
            w.push_back(word);
        }
        if (w.empty()) {
            continue;
        }
        if (w[0] != "EVENT" || w.size() < 3) {
            *error = where + "expected EVENT name sound.sfx...";
            return false;
        }
        Event event{DJB2Hash(w[1].c_str(), 5381u), {}};
        // The bank stores the hash and not the name, so two different names with equal hashes are
        // refused as well.
        for (const auto& previous : events) {
            if (previous.hash == event.hash) {
                *error = where + "a second event named " + w[1];
                return false;
            }
        }
        for (size_t i = 2; i < w.size(); ++i) {
            // The key is the word as written, so one file spelled in two ways is rendered twice. A
            // name repeated within an event adds its index again.
            auto found = soundIndex.find(w[i]);
            if (found == soundIndex.end()) {
                // Indices are 16 bits wide: at most 65535 sounds, numbered 0 to 65534.
                if (waves.size() >= UINT16_MAX) {
                    *error = where + "too many sounds";
                    return false;
                }
                std::string source;
                if (!ReadText(folder + w[i], &source)) {
                    *error = where + "cannot read " + folder + w[i];
                    return false;
                }
                SoundScript script;
                script.SetSampleFolder(sampleFolder);
                if (!script.Parse(folder + w[i], source, error)) {
                    return false;
                }
                waves.push_back(WavWriter::Encode(script.SamplesPerSecond(), 1, script.Render()));
                found = soundIndex.emplace(w[i], static_cast<uint16_t>(waves.size() - 1)).first;
            }
            event.sounds.push_back(found->second);
        }
        events.push_back(event);
    }
    bytes->clear();
    Put(bytes, static_cast<uint32_t>(events.size()));
    // An event takes 68 bytes plus 2 for each sound, so 74 with three sounds. The fields are
    // packed without padding or marks between them, so a changed order or width shifts everything
    // after it.
    for (const Event& event : events) {
        Put(bytes, event.hash);
        Put(bytes, int32_t{0});  // value
        Put(bytes, int32_t{1});  // choosers
        Put(bytes, uint8_t{0});  // no condition, may interrupt itself
        Put(bytes, uint8_t{1});  // selections
        for (int i = 0; i < 5; ++i) {
            Put(bytes, uint32_t{0});  // no hash appends
            Put(bytes, int32_t{0});
        }
        PutFloat(bytes, 1.0f);
        Put(bytes, uint8_t{0});  // not global, default slot and volume
        Put(bytes, uint8_t{0});  // kind
        Put(bytes, static_cast<uint32_t>(event.sounds.size()));
        for (uint16_t sound : event.sounds) {
            Put(bytes, sound);
        }
        Put(bytes, uint32_t{0});  // sub-selections
    }
    Put(bytes, static_cast<uint32_t>(waves.size()));
    for (const std::string& wave : waves) {
        Put(bytes, static_cast<uint32_t>(wave.size()));
        Put(bytes, uint32_t{0});
        Put(bytes, uint32_t{0});
        bytes->append(wave);
    }
    return true;
}
