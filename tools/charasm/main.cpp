// charasm: assembles a character source (text, with PNG pictures) into a character file.
//   charasm [--select-palettes <folder> <base>] <source> <character file>

#include <string>

#include "tools/ToolCommandLine.h"
#include "tools/charasm/CharacterFileWriter.h"
#include "tools/charasm/CharacterSource.h"
#include "tools/charasm/SelectPaletteWriter.h"

namespace {

const char kUsage[] =
    "usage: charasm [--select-palettes <folder> <base>] <source> <character file>\n"
    "Assembles a character from its text source into the game's character file (.foit).\n"
    "The source is line based; '#' starts a comment. It names the character (NAME,\n"
    "DISPLAYNAME, SELECTFLAGS, ARTSIZES), its slots (SLOT n value), team-ratio slot ops\n"
    "(RATIO 1..3 assignment), IPS order (IPS name index), drawing (FLOORSHADOW, HIDDEN, LAYER,\n"
    "EXTENT), then blocks that end with END: PALETTE (TABLE with COLORS AARRGGBB..., SHADOW,\n"
    "GILL, REDIRECT, CHOWDER; BAND first last [NOLIGHT]), FRAME name (ORIGIN, ART, POINT,\n"
    "CENTRE, BOX, PICTURE set colour.png [lineshade.png [normal.png]], MASKED), STATE name\n"
    "(NEXT, TAG, JUGGLE, NEUTRALONCE, ASSIST, TRANSITION target motion, ANIMOPS, RECORD\n"
    "[frame|-] [duration] with LAYER, NOCOLLIDE, FLAG, OPS, SOUND, HIT ... [END], PROJECTILE,\n"
    "PROJOPS) and CHILD (a definition using the parent's frames); START, THROWN and\n"
    "ASSISTSTATE name states. Pictures are 8-bit PNG files relative to the source: an indexed\n"
    "or grey picture gives colour indices. Errors name the source file and line.\n"
    "With --select-palettes, also writes one palette picture per palette table into <folder>\n"
    "(<base>_p1.dds, ...) for the character select's sprites, and names them in the file.\n"
    "  -h, --help  show this help\n";

}  // namespace

// Parses the source, writes the palette pictures if asked to, then writes the character file. The
// first step that fails leaves its reason in problem, and the run ends through line.Fail.
int main(int argc, char** argv) {
    const ToolCommandLine line("charasm", kUsage);
    if (ToolCommandLine::AsksForHelp(argc, argv)) {
        return line.Help();
    }
    // The option counts only as the first argument with exactly four more behind it: folder, base,
    // source and character file bring argc to 6.
    const bool selectPalettes = argc == 6 && std::string(argv[1]) == "--select-palettes";
    if (argc != 3 && !selectPalettes) {
        return line.BadArguments("needs a source and a character file");
    }
    // The option and its two values push the paths from places 1 and 2 to places 4 and 5.
    const char* source = argv[selectPalettes ? 4 : 1];
    const char* output = argv[selectPalettes ? 5 : 2];
    std::string problem;
    // Tested before parsing, so an unreadable path gets its own message.
    if (!ToolCommandLine::CheckReadableFile(source, &problem)) {
        return line.Fail(problem);
    }
    SourceCharacter character;
    // The order matters. Evaluation stops at the first failure, so nothing is written from a
    // source that did not parse, and SelectPaletteWriter has put the picture names into character
    // before CharacterFileWriter stores it.
    if (!CharacterSource::Parse(source, &character, &problem) ||
        (selectPalettes && !SelectPaletteWriter::Write(argv[2], argv[3], &character, &problem)) ||
        !CharacterFileWriter::Write(character, output, &problem)) {
        return line.Fail(problem);
    }
    return 0;
}
