// sfxsynth: renders a sound described in text to a 16-bit PCM WAV file.
//   sfxsynth [--samples DIR] <sound.sfx> <out.wav>
//   sfxsynth [--samples DIR] --bank <bank.txt> <out.snd-wav>

#include <fstream>
#include <sstream>
#include <string>

#include "tools/ToolCommandLine.h"
#include "tools/sfxsynth/SoundBankWriter.h"
#include "tools/sfxsynth/SoundScript.h"
#include "tools/sfxsynth/WavWriter.h"

namespace {

const char kUsage[] =
    "usage: sfxsynth [--samples DIR] <sound.sfx> <out.wav>\n"
    "       sfxsynth [--samples DIR] --bank <bank.txt> <out.snd-wav>\n"
    "Renders a sound described in text to a mono 16-bit PCM WAV file. The text is line based\n"
    "('#' starts a comment); times are seconds, frequencies hertz, amplitudes 0..1:\n"
    "  RATE 22050                 samples per second (8000..96000, default 22050)\n"
    "  LENGTH 0.5                 the sound's length (required)\n"
    "  TONE start length shape from to amplitude [attack release]\n"
    "                             a tone gliding from `from` to `to` hertz;\n"
    "                             shape: SINE, SQUARE, SAW or TRIANGLE\n"
    "  NOISE start length amplitude [attack release [smooth]]\n"
    "                             white noise, low-passed by smooth (0..0.99)\n"
    "  NOTES start step shape amplitude note...\n"
    "                             one note (C4, F#3, Bb5, or - for a rest) every step seconds\n"
    "  SAMPLE start file.wav amplitude [speed [attack release]]\n"
    "                             a 16-bit PCM recording at speed times its rate (0.25..4),\n"
    "                             found in --samples DIR when given, else beside the source\n"
    "All voices are mixed and clipped. The same text always gives the same file.\n"
    "With --bank, writes a character's sound file from lines\n"
    "  EVENT name sound.sfx...      the event plays one of these sounds, each as likely\n"
    "(paths relative to the bank file).\n"
    "  -h, --help                 show this help\n";

}  // namespace

int main(int argc, char** argv) {
    const ToolCommandLine command("sfxsynth", kUsage);
    // Comes before the argument count is checked, since a help option on its own leaves argc at 2,
    // which that check would refuse.
    if (ToolCommandLine::AsksForHelp(argc, argv)) {
        return command.Help();
    }
    std::string samples;
    // Dropping the option and its folder here lets the code below use the same indices with or
    // without it. "--samples DIR a.sfx b.wav" has argc 5 and leaves 3, with a.sfx at argv[1]. The
    // option is recognised only as the first argument.
    if (argc > 2 && std::string(argv[1]) == "--samples") {
        samples = argv[2];
        argv += 2;
        argc -= 2;
    }
    // Bank mode takes exactly the flag, the bank file and the output, so the paths sit at argv[2]
    // and argv[3] instead of argv[1] and argv[2].
    const bool bank = argc == 4 && std::string(argv[1]) == "--bank";
    if (argc != 3 && !bank) {
        return command.BadArguments("expects a sound source and an output file");
    }
    std::string problem;
    if (bank) {
        std::string bytes;
        if (!ToolCommandLine::CheckReadableFile(argv[2], &problem) ||
            !SoundBankWriter::Build(argv[2], &bytes, &problem, samples)) {
            return command.Fail(problem);
        }
        // Opened only after the build has succeeded: opening truncates the file, so a faulty bank
        // leaves an earlier output as it was.
        std::ofstream out(argv[3], std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Pushes the buffered bytes out now, so that a failure to write them shows in the stream
        // state tested next.
        out.flush();
        return out ? 0 : command.Fail(std::string("cannot write ") + argv[3]);
    }
    if (!ToolCommandLine::CheckReadableFile(argv[1], &problem)) {
        return command.Fail(problem);
    }
    // Binary mode hands the text to Parse without line-ending translation.
    std::ifstream in(argv[1], std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    SoundScript script;
    script.SetSampleFolder(samples);
    // The path goes along with the text because error messages begin with it. Rendering and the
    // rate below depend on what Parse stored in `script`.
    if (!script.Parse(argv[1], text.str(), &problem)) {
        return command.Fail(problem);
    }
    // Render yields a single mixed track, hence the channel count of 1.
    if (!WavWriter::Write(argv[2], script.SamplesPerSecond(), 1, script.Render(), &problem)) {
        return command.Fail(problem);
    }
    return 0;
}
