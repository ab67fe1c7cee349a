/*
 * Reads a line-based sound script and renders it to 16-bit samples. Parse turns each sound line
 * into voices in mVoices and keeps decoded recordings in mSamples; Render sums the voices through
 * AddVoice into a buffer of doubles and clips once at the end. Parse must have succeeded before
 * Render, which relies on the ranges checked there. Times are held in seconds and become sample
 * positions only in AddVoice.
 */
#include "tools/sfxsynth/SoundScript.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The whole word has to be a finite number: "12x", "inf" and "nan" are refused.
bool Number(const std::string& word, double* value) {
    char* end = nullptr;
    *value = std::strtod(word.c_str(), &end);
    return !word.empty() && *end == '\0' && std::isfinite(*value);
}

// The place in the list is the shape number that Wave switches on, so both must keep the same
// order; -1 means an unknown word.
int ShapeOf(const std::string& word) {
    static const char* const kShapes[] = {"SINE", "SQUARE", "SAW", "TRIANGLE"};
    for (int i = 0; i < 4; ++i) {
        if (word == kShapes[i]) {
            return i;
        }
    }
    return -1;
}

// A note name (C4, F#3, Bb5) as hertz, A4 = 440; 0 for a name that is not a note.
double NoteHertz(const std::string& name) {
    // Semitones above C, since the octave number changes at C and not at A.
    static const int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') {
        return 0;
    }
    int semitone = kSemitones[name[0] - 'A'];
    size_t at = 1;
    if (name[at] == '#' || name[at] == 'b') {
        semitone += name[at] == '#' ? 1 : -1;
        ++at;
    }
    // Exactly one octave digit must be left, so "C#" and "C10" are refused. The length is tested
    // first, which keeps name[at] within the name.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') {
        return 0;
    }
    // A4 gives 12 * 5 + 9 = 69 and so 440 Hz; C4 gives 60, nine semitones lower, about 261.6 Hz.
    const int midi = 12 * (name[at] - '0' + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// `phase` counts cycles, not radians, and only its fraction matters. The result lies in -1..1; the
// triangle, for one, rises from -1 at 0 through 0 at 0.25 to 1 at 0.5 and falls again.
double Wave(int shape, double phase) {
    const double cycle = phase - std::floor(phase);
    switch (shape) {
        case 1:
            return cycle < 0.5 ? 1.0 : -1.0;
        case 2:
            return 2.0 * cycle - 1.0;
        case 3:
            return cycle < 0.5 ? 4.0 * cycle - 1.0 : 3.0 - 4.0 * cycle;
        default:
            return std::sin(2.0 * kPi * cycle);
    }
}

}  // namespace

// `error` must be empty on entry: where a sound line has the wrong form, a text already there is
// taken for one set by `numbers` and kept instead of the usage message. Voices are added to those
// already held, and the lines before a failing one have taken effect.
bool SoundScript::Parse(const std::string& path, const std::string& text, std::string* error) {
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    bool haveLength = false;
    auto fail = [&](const std::string& problem) {
        *error = path + ":" + std::to_string(lineNumber) + ": " + problem;
        return false;
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        const size_t hash = line.find('#');
        if (hash != std::string::npos) {
            line.erase(hash);
        }
        std::istringstream stream(line);
        std::vector<std::string> w;
        for (std::string word; stream >> word;) {
            w.push_back(word);
        }
        if (w.empty()) {
            continue;
        }
        // n[i] is the number in w[i]; words that are not converted keep 0.
        std::vector<double> n(w.size(), 0.0);
        auto numbers = [&](size_t from, size_t to) {
            for (size_t i = from; i < to && i < w.size(); ++i) {
                if (!Number(w[i], &n[i])) {
                    return fail("not a number: " + w[i]);
                }
            }
            return true;
        };
        const std::string& key = w[0];
        if (key == "RATE") {
            if (w.size() != 2 || !numbers(1, 2) || n[1] < 8000 || n[1] > 96000) {
                return fail("RATE takes one rate of 8000 to 96000");
            }
            mRate = static_cast<uint32_t>(n[1]);
        } else if (key == "LENGTH") {
            if (w.size() != 2 || !numbers(1, 2) || n[1] <= 0 || n[1] > 600) {
                return fail("LENGTH takes one length above 0 and at most 600 seconds");
            }
            mLength = n[1];
            haveLength = true;
        } else if (key == "TONE") {
            Voice v;
            const int shape = w.size() > 3 ? ShapeOf(w[3]) : -1;
            // The word count is tested first, so a line of the wrong length gets the usage text.
            // Word 3 is the shape, which the two number checks leave out.
            if ((w.size() != 7 && w.size() != 9) || shape < 0 || !numbers(1, 3) ||
                !numbers(4, w.size())) {
                return error->empty()
                           ? fail("TONE start length shape from to amplitude [attack release]")
                           : false;
            }
            v.shape = shape;
            v.start = n[1];
            v.length = n[2];
            v.from = n[4];
            v.to = n[5];
            v.amplitude = n[6];
            v.attack = w.size() > 7 ? n[7] : 0;
            v.release = w.size() > 7 ? n[8] : 0;
            mVoices.push_back(v);
        } else if (key == "NOISE") {
            Voice v;
            if ((w.size() != 4 && w.size() != 6 && w.size() != 7) || !numbers(1, w.size())) {
                return error->empty()
                           ? fail("NOISE start length amplitude [attack release [smooth]]")
                           : false;
            }
            v.kind = Voice::Kind::kNoise;
            v.start = n[1];
            v.length = n[2];
            v.amplitude = n[3];
            v.attack = w.size() > 4 ? n[4] : 0;
            v.release = w.size() > 4 ? n[5] : 0;
            v.smooth = w.size() > 6 ? n[6] : 0;
            if (v.smooth < 0 || v.smooth > 0.99) {
                return fail("smooth lies in 0..0.99");
            }
            // The seed comes from the line number, so a script gives the same noise on each run
            // while two NOISE lines differ. Moving a line within the script changes its noise.
            v.seed = static_cast<uint32_t>(lineNumber) * 2654435761u + 1;
            mVoices.push_back(v);
        } else if (key == "NOTES") {
            const int shape = w.size() > 3 ? ShapeOf(w[3]) : -1;
            if (w.size() < 6 || shape < 0 || !numbers(1, 3) || !numbers(4, 5)) {
                return error->empty() ? fail("NOTES start step shape amplitude note...") : false;
            }
            if (n[2] <= 0) {
                return fail("the step must be above 0");
            }
            // A "-" is a rest: it makes no voice but still takes up its step, as a start is worked
            // out from the word's place. With start 1 and step 0.5, the third note begins at 2.
            for (size_t i = 5; i < w.size(); ++i) {
                if (w[i] == "-") {
                    continue;
                }
                const double hertz = NoteHertz(w[i]);
                if (hertz == 0) {
                    return fail("not a note: " + w[i]);
                }
                Voice v;
                v.shape = shape;
                v.start = n[1] + n[2] * static_cast<double>(i - 5);
                v.length = n[2];
                v.from = v.to = hertz;
                v.amplitude = n[4];
                // Attack and release together never exceed the step: a step of 0.2 gives 0.01 and
                // 0.15, a step of 0.02 gives 0.005 and 0.015.
                v.attack = std::min(0.01, n[2] / 4);
                v.release = n[2] * 0.75;
                mVoices.push_back(v);
            }
        } else if (key == "SAMPLE") {
            if ((w.size() != 4 && w.size() != 5 && w.size() != 7) || !numbers(1, 2) ||
                !numbers(3, w.size())) {
                return error->empty()
                           ? fail("SAMPLE start file.wav amplitude [speed [attack release]]")
                           : false;
            }
            const std::string& name = w[2];
            // Any ".." is refused, even inside a name such as "a..b.wav".
            if (name.empty() || name[0] == '/' || name.find("..") != std::string::npos) {
                return fail("SAMPLE takes a file name below its folder: " + name);
            }
            const size_t slash = path.rfind('/');
            // A set sample folder takes the place of the script's own folder. It gets a slash
            // added, while the script's folder keeps the one from its path.
            const std::string folder =
                !mSampleFolder.empty()
                    ? mSampleFolder + "/"
                    : (slash == std::string::npos ? std::string() : path.substr(0, slash + 1));
            std::ifstream in(folder + name, std::ios::binary);
            if (!in) {
                return fail("cannot read " + folder + name);
            }
            std::ostringstream bytes;
            bytes << in.rdbuf();
            WavSound sound;
            std::string problem;
            if (!WavReader::Decode(bytes.str(), &sound, &problem)) {
                return fail(folder + name + ": " + problem);
            }
            Voice v;
            v.kind = Voice::Kind::kSample;
            v.start = n[1];
            v.amplitude = n[3];
            v.speed = w.size() > 4 ? n[4] : 1;
            v.attack = w.size() > 5 ? n[5] : 0;
            v.release = w.size() > 5 ? n[6] : 0;
            // Has to come before the division by the speed below. A recording of 44100 samples at
            // 22050 a second lasts 1 second at speed 2.
            if (v.speed < 0.25 || v.speed > 4) {
                return fail("the speed lies in 0.25..4");
            }
            // At least one sample long, so an empty recording still passes the range check.
            v.length = std::max(1.0, static_cast<double>(sound.samples.size())) /
                       (sound.samplesPerSecond * v.speed);
            // Taken before the recording is added, so it is the index the recording is about to
            // get.
            v.sample = mSamples.size();
            mSamples.push_back(std::move(sound));
            mVoices.push_back(v);
        } else {
            return fail("unknown keyword " + key);
        }
        if (!mVoices.empty()) {
            // Looks at the newest voice after each line that has words, so a later RATE tests it
            // again. Half the rate is the highest frequency samples can carry: 4000 Hz at a RATE
            // of 8000.
            const Voice& v = mVoices.back();
            if (v.start < 0 || v.length <= 0 || v.amplitude < 0 || v.amplitude > 1 ||
                v.attack < 0 || v.release < 0 || v.from < 0 || v.to < 0 || v.from > mRate / 2.0 ||
                v.to > mRate / 2.0) {
                return fail("a time, frequency or amplitude is out of range");
            }
        }
    }
    if (!haveLength) {
        return fail("no LENGTH");
    }
    return true;
}

// Adds onto what `mix` already holds. A voice that reaches past the end of `mix` is cut off there;
// its release is still counted from its own end and does not move forward.
void SoundScript::AddVoice(const Voice& v, std::vector<double>* mix) const {
    const size_t first = static_cast<size_t>(std::llround(v.start * mRate));
    const size_t count = static_cast<size_t>(std::llround(v.length * mRate));
    double phase = 0;
    double smoothed = 0;
    uint32_t state = v.seed;
    for (size_t i = 0; i < count && first + i < mix->size(); ++i) {
        const double t = static_cast<double>(i) / mRate;
        double envelope = 1.0;
        if (v.attack > 0 && t < v.attack) {
            envelope = t / v.attack;
        }
        // Where attack and release overlap, the lower of the two counts. Though `count` is
        // rounded, the last t lies below the length, so this stays above 0.
        const double untilEnd = v.length - t;
        if (v.release > 0 && untilEnd < v.release) {
            envelope = std::min(envelope, untilEnd / v.release);
        }
        double value = 0;
        if (v.kind == Voice::Kind::kSample) {
            // Linear steps between the recording's own samples.
            const WavSound& sound = mSamples[v.sample];
            // Position in the recording, which may have another rate than mRate: at 22050 samples
            // a second and speed 2, t = 0.5 reads position 22050.
            const double at = t * sound.samplesPerSecond * v.speed;
            const size_t i0 = static_cast<size_t>(at);
            // Ends an empty recording at once, and any other when rounding takes the position past
            // its last sample.
            if (i0 >= sound.samples.size()) {
                break;
            }
            const double s0 = sound.samples[i0] / 32768.0;
            // The last sample has no successor, so it is held instead of reading beyond the
            // recording.
            const double s1 = i0 + 1 < sound.samples.size() ? sound.samples[i0 + 1] / 32768.0 : s0;
            value = s0 + (s1 - s0) * (at - static_cast<double>(i0));
        } else if (v.kind == Voice::Kind::kNoise) {
            // One step of a xorshift generator. The shifts work on 32 bits, and the division below
            // brings the state into -1..1.
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const double white = static_cast<double>(state) / 2147483648.0 - 1.0;
            // Keeps the share `smooth` of the previous value: 0 passes the noise unchanged, and
            // values nearer 1 dull it and make it quieter.
            smoothed = v.smooth * smoothed + (1.0 - v.smooth) * white;
            value = smoothed;
        } else {
            value = Wave(v.shape, phase);
            const double hertz = v.from + (v.to - v.from) * (t / v.length);
            // Adding up the phase gives the right pitch while the frequency slides. Multiplying t
            // by the current frequency would overshoot: a slide from 100 to 200 Hz would end up
            // sounding at 300 Hz.
            phase += hertz / mRate;
        }
        (*mix)[first + i] += value * v.amplitude * envelope;
    }
}

std::vector<int16_t> SoundScript::Render() const {
    // LENGTH alone sets the size, not the voices: 2 seconds at 44100 give 88200 samples, silent
    // where no voice plays.
    std::vector<double> mix(static_cast<size_t>(std::llround(mLength * mRate)), 0.0);
    for (const Voice& voice : mVoices) {
        AddVoice(voice, &mix);
    }
    std::vector<int16_t> samples(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) {
        // Voices can add up to more than 1, and without the cut the value would not fit 16 bits. A
        // sum of 1.3 becomes 32767 and one of -1.3 becomes -32767.
        const double clipped = std::max(-1.0, std::min(1.0, mix[i]));
        samples[i] = static_cast<int16_t>(std::lround(clipped * 32767.0));
    }
    return samples;
}
