#pragma once
// A sound described in text, rendered to mono 16-bit samples. Line based, '#' starts a comment;
// times are seconds, frequencies hertz, amplitudes 0..1; every voice is mixed into one track and
// the sum is clipped:
//
//   RATE 22050                       samples per second (8000..96000, default 22050)
//   LENGTH 0.5                       the track's length (0 < length <= 600)
//   TONE start length shape from to amplitude [attack release]
//                                    a tone gliding from `from` to `to` hertz; shape is SINE,
//                                    SQUARE, SAW or TRIANGLE; attack and release are linear fades
//   NOISE start length amplitude [attack release [smooth]]
//                                    white noise; `smooth` (0..0.99) low-passes it
//   NOTES start step shape amplitude note...
//                                    one note every `step` seconds: C4, Gb3, Bb5 ... or '-' for a
//                                    rest (a sharp is written as its flat: '#' starts a
//                                    comment); each note fades out over its step
//   SAMPLE start file.wav amplitude [speed [attack release]]
//                                    a recorded sound (16-bit PCM WAV, see WavReader) played at
//                                    `speed` times its rate (0.25..4, default 1: higher is
//                                    faster and higher-pitched), resampled to RATE; the file is
//                                    found in the sample folder when one is set, else beside the
//                                    script; its name may not climb out with ".."
//
// Noise comes from a fixed generator seeded by the line number: the same text gives the same
// samples on every machine.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/sfxsynth/WavReader.h"

class SoundScript final {
public:
    // Where SAMPLE files are found (a folder; empty: beside the script). Set before Parse.
    void SetSampleFolder(const std::string& folder) { mSampleFolder = folder; }
    // False with `error` as "file:line: problem" on any fault.
    bool Parse(const std::string& path, const std::string& text, std::string* error);
    // The mixed samples, LENGTH × RATE of them.
    std::vector<int16_t> Render() const;

    uint32_t SamplesPerSecond() const { return mRate; }

private:
    struct Voice {
        enum class Kind { kTone, kNoise, kSample } kind = Kind::kTone;
        int shape = 0;  // 0 sine, 1 square, 2 saw, 3 triangle
        double start = 0;
        double length = 0;
        double from = 0;
        double to = 0;
        double amplitude = 0;
        double attack = 0;
        double release = 0;
        double smooth = 0;
        uint32_t seed = 1;
        // kSample: index into mSamples, and the playback speed.
        size_t sample = 0;
        double speed = 1;
    };

    void AddVoice(const Voice& voice, std::vector<double>* mix) const;

    std::string mSampleFolder;
    std::vector<WavSound> mSamples;
    uint32_t mRate = 22050;
    double mLength = 0;
    std::vector<Voice> mVoices;
};
