#pragma once
// Writes a character's sound file (".snd-wav"): the sound table the character data reads, built
// from a bank source that names sound events and the sound sources they play. Line based, '#'
// starts a comment:
//
//   EVENT name sound.sfx [sound.sfx ...]    the event plays one of these sounds, each as likely
//
// Sound source paths are relative to the bank file; every distinct source is rendered once (see
// SoundScript) and stored as a PCM16 WAV in the sound list. Layout, little-endian: u32 event
// count; per event its name hash (DJB2) and one table entry of one chooser without condition
// holding one selection of weight 1 over the event's sounds; u32 sound count; per sound three
// u32 sizes (WAV bytes, 0, 0) and the WAV bytes.

#include <string>

class SoundBankWriter final {
public:
    // The file's bytes from the bank source at `path`; false with `error` as "file:line: problem"
    // (or the failing sound source's own message). `sampleFolder` is where the sources' SAMPLE
    // files are found (empty: beside each source).
    static bool Build(const std::string& path, std::string* bytes, std::string* error,
                      const std::string& sampleFolder = std::string());
};
