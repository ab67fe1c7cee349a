#pragma once
// One sound of a character's sound list: a playable sound over a wave made from the WAV image
// embedded in the character's sound file, or a voice-over loaded alone. Copies share the sound.
// Main thread only.

#include <cstdint>

#include <boost/shared_ptr.hpp>

class ChunkReader;

namespace mv {
namespace sfx {
class sound;
}
}  // namespace mv

class OneSound final {
public:
    // WAV images above this are refused as damaged data (no game sound comes near it).
    static constexpr uint32_t kMaxWaveBytes = 64u << 20;

    // Reads {u32 WAV size, u32 skip 1, u32 skip 2, WAV image, skipped bytes}, replacing the
    // sound. False when the stream ran short, the WAV size is 0 or above kMaxWaveBytes, or a
    // skip passes the end of what can be addressed. A WAV image that is not playable leaves no
    // sound (playing it is a stop request) and is logged.
    bool ReadFromFile(ChunkReader& reader);
    // A voice-over "<name>.wav" from the voice package; its byte size, or 0 (sound unchanged)
    // when the package is missing, the name is bad or the file is not found.
    int LoadFromFileVO(const char* fileName);
    // No sound, or nobody else shares it.
    bool IsSoundUnique() const;

    boost::shared_ptr<mv::sfx::sound> sound;
};
