/*
 * Makes playable sounds from WAV data, either embedded in a stream of records or in a separate
 * voice-over file. Both paths end in a shared sound pointer, and both catch decoding errors so
 * that one bad wave does not stop the load. They differ on failure: the stream path drops the old
 * sound, the voice-over path keeps it.
 */
#include "include_Z/Sound/OneSound.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "morvane/binary_reader.h"
#include "morvane/input_file.h"
#include "morvane/sfx/sound.h"
#include "morvane/sfx/wave.h"
#include "platformd/log/RefusalLog.h"
#include "system/ChunkReader.h"
#include "system/ShellDataHooks.h"
#include "system/ShellSoundHooks.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

bool OneSound::ReadFromFile(ChunkReader& reader) {
    uint32_t sizes[3] = {};
    if (reader.Read(sizes, sizeof(sizes)) != sizeof(sizes) || sizes[0] == 0 ||
        sizes[0] > kMaxWaveBytes) {
        theRefusalLog.Note("a sound of a bad WAV size", "%u bytes", sizes[0]);
        return false;
    }
    // Read in pieces so that a false size cannot reserve more than the file holds.
    std::vector<char> image;
    uint32_t left = sizes[0];
    char piece[4096];
    while (left > 0) {
        const uint32_t want = std::min<uint32_t>(left, sizeof(piece));
        if (reader.Read(piece, want) != want) {
            ZOutputFunc("OneSound::ReadFromFile: WAV image cut short\n");
            return false;
        }
        image.insert(image.end(), piece, piece + want);
        left -= want;
    }
    // The sum is made in 64 bits because it could wrap in 32: position 4,000,000,000 with two
    // skips of 200,000,000 gives 4,400,000,000, which is refused, where a wrapped sum would point
    // back to 105,032,704.
    const uint64_t after = static_cast<uint64_t>(reader.GetPosition()) + sizes[1] + sizes[2];
    if (after > UINT32_MAX) {
        ZOutputFunc("OneSound::ReadFromFile: skips pass the end\n");
        return false;
    }
    // The stream moves to the next record before decoding, so an unplayable wave still leaves the
    // reader in the right place.
    reader.SetPosition(static_cast<uint32_t>(after));
    sound.reset();
    try {
        sound = mv::sfx::create_sound(mv::sfx::create_wave_wav(image.data(), image.size()));
    } catch (const std::exception& e) {
        // One unplayable sound should not cost the character every other sound.
        ZOutputFunc("OneSound::ReadFromFile: unplayable WAV image (%s)\n", e.what());
    }
    return true;
}

int OneSound::LoadFromFileVO(const char* fileName) {
    if (!ShellSoundHooks::Get().HasVOPackage()) {
        ZOutputFunc("OneSound(VO): No VO package present, cannot load!\n");
        return 0;
    }
    const std::string name = fileName ? fileName : "";
    if (name.size() < 4) {
        ZOutputFunc("OneSound(VO): File name \"%s\" is too short\n", name.c_str());
        return 0;
    }
    // The last dot counts, so "a.b.WAV" has the ending ".WAV".
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        ZOutputFunc("OneSound(VO): File name \"%s\" doesn't have extension\n", name.c_str());
        return 0;
    }
    std::string ending = name.substr(dot);
    for (char& c : ending) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (ending != ".WAV") {
        ZOutputFunc("OneSound(VO): File name \"%s\" doesn't have .WAV extension\n", name.c_str());
        return 0;
    }
    // The ending is known to be four characters here, so "intro.WAV" becomes "intro.wav", whatever
    // the case of the given ending.
    const std::string path = name.substr(0, name.size() - 4) + ".wav";
    const boost::shared_ptr<mv::input_file> file = ShellDataHooks::Get().BindFile(path);
    if (!file) {
        ZOutputFunc("OneSound(VO): File name \"%s\" not found\n", name.c_str());
        return 0;
    }
    // The size is capped because it is returned as an int.
    const int size = static_cast<int>(std::min<uint64_t>(file->size(), INT32_MAX));
    ZOutputFunc("OneSound(VO): VO size %d\n", size);
    ZOutputFunc("OneSound(VO): reading file\n");
    try {
        const boost::shared_ptr<mv::binary_reader> reader = file->open_read(0);
        // The member is assigned only after both creation calls succeed, so a throw leaves the
        // earlier sound in place.
        sound = mv::sfx::create_sound(mv::sfx::create_wave_wav(*reader));
    } catch (const std::exception& e) {
        ZOutputFunc("OneSound(VO): \"%s\" is not playable (%s)\n", name.c_str(), e.what());
        return 0;
    }
    ZOutputFunc("OneSound(VO): VO file loaded!\n");
    return size;
}

bool OneSound::IsSoundUnique() const {
    // An empty pointer has a use count of 0, hence the separate test.
    return !sound || sound.use_count() == 1;
}
