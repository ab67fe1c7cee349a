// picgen: rasterises pictures described in text into palettised PNG or PCX, or true-colour DDS.
//   picgen <picture.pic> <out.png|out.pcx|out.dds>
//   picgen --poses <figure.pic> <folder>
//   picgen --pose <name> <figure.pic> <out.png|out.dds>
//   picgen --glyph-page <glyphs.pic> <out.dds> <out.json>
//   picgen --sprite-set <pose> <figure.pic> <origin x> <origin y> <out base>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/ToolCommandLine.h"
#include "tools/picgen/PictureSource.h"
#include "tools/picgen/PictureWriter.h"
#include "tools/picgen/SpriteSetWriter.h"

namespace {

// ToolCommandLine gets this text for the help. It has to be kept in step with the argument checks
// in main and with the keywords the source parser accepts.
const char kUsage[] =
    "usage: picgen <picture.pic> <out.png|out.pcx|out.dds>\n"
    "       picgen --poses <figure.pic> <folder>\n"
    "       picgen --pose <name> <figure.pic> <out.png|out.pcx|out.dds>\n"
    "       picgen --sprite-set <pose> <figure.pic> <origin x> <origin y> <out base>\n"
    "       picgen --glyph-page <glyphs.pic> <out.dds> <out.json>\n"
    "Rasterises a picture described in text into an 8-bit palettised PNG (index 0 transparent)\n"
    "or PCX (its bytes the palette indices), or a true-colour DDS; with --poses, writes\n"
    "<folder>/<pose>.png for every POSE of the source and <folder>/poses.stamp listing them;\n"
    "with --pose, writes that one pose; with --sprite-set, writes the pose as a palettised\n"
    "sprite set (<out base>.spr.msb, one sprite \"idle\", and its atlas <out base>.dds) that\n"
    "stands on the origin; with --glyph-page, writes the picture as a font page and its GLYPH\n"
    "rectangles as the image glyph list that fontbake --image-page adds to a font. The text is\n"
    "line based ('#' starts a comment);\n"
    "pixels, x right, y down; angles in degrees from straight down, positive towards +x:\n"
    "  SIZE width height               required first (1..4096 each)\n"
    "  COLOR index RRGGBB              palette entry 1..255\n"
    "  RECT index x y width height     flat shapes, drawn in order\n"
    "  ELLIPSE index cx cy rx ry\n"
    "  CAPSULE index x0 y0 x1 y1 radius\n"
    "  ROOT x y                        where the figure's root bones start\n"
    "  BONE name parent length width index angle\n"
    "                                  a capsule from the parent's end ('-': the root),\n"
    "                                  turned by angle from the parent's direction\n"
    "  BALL name bone radius index     a disc at a bone's end\n"
    "  POSE name / ANGLE bone degrees / SHIFT dx dy / END\n"
    "                                  one picture with these bone angles and root shift\n"
    "  GLYPH tag x y width height advance\n"
    "                                  the image glyph {tag} of a font page (1-4 letters or\n"
    "                                  digits)\n"
    "  -h, --help                      show this help\n";

}  // namespace

// Handles --sprite-set first and on its own, as the one form with six arguments; the other forms
// share the reading and parsing further down. Success returns 0, and a problem returns what
// command.Fail or command.BadArguments gives. Output is written only after the source has been
// parsed, so a bad source leaves existing files alone.
int main(int argc, char** argv) {
    const ToolCommandLine command("picgen", kUsage);
    if (ToolCommandLine::AsksForHelp(argc, argv)) {
        return command.Help();
    }
    // argc counts the program's name too, so six arguments make 7. Another first word with as many
    // arguments falls through to the BadArguments call below.
    if (argc == 7 && std::string(argv[1]) == "--sprite-set") {
        std::string problem;
        const std::string source = argv[3];
        if (!ToolCommandLine::CheckReadableFile(source, &problem)) {
            return command.Fail(problem);
        }
        std::ifstream in(source, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        PictureSource picture;
        if (!picture.Parse(source, text.str(), &problem)) {
            return command.Fail(problem);
        }
        const std::vector<std::string> names = picture.PoseNames();
        // The place of a name in PoseNames is the index that Render takes. If a name occurs twice,
        // the first one is used.
        const auto it = std::find(names.begin(), names.end(), std::string(argv[2]));
        if (it == names.end()) {
            return command.Fail(source + ": has no POSE " + argv[2]);
        }
        // Both strtol calls share `end`, so x has to be judged before y is parsed. A word without
        // digits leaves `end` at its start, and "12px" leaves it at the 'p'; both are refused.
        char* end = nullptr;
        const long x = std::strtol(argv[4], &end, 10);
        const bool xOk = end != argv[4] && *end == '\0';
        const long y = std::strtol(argv[5], &end, 10);
        // 4096 is also the largest SIZE. The bound turns away numbers too long for a long, which
        // strtol cuts to the type's limits, and lets the casts to int below keep the value.
        if (!xOk || end == argv[5] || *end != '\0' || x < -4096 || x > 4096 || y < -4096 ||
            y > 4096) {
            return command.BadArguments("the origin is two whole numbers");
        }
        const IndexedPicture drawn = picture.Render(static_cast<size_t>(it - names.begin()));
        return SpriteSetWriter::Write(drawn, static_cast<int>(x), static_cast<int>(y), argv[6],
                                      &problem)
                   ? 0
                   : command.Fail(problem);
    }
    // At most one of these three can be true. With none of them set, exactly two arguments mean a
    // plain picture and its output.
    const bool poses = argc == 4 && std::string(argv[1]) == "--poses";
    const bool onePose = argc == 5 && std::string(argv[1]) == "--pose";
    const bool glyphPage = argc == 5 && std::string(argv[1]) == "--glyph-page";
    if (argc != 3 && !poses && !onePose && !glyphPage) {
        return command.BadArguments("expects a picture source and an output");
    }
    // --pose has the pose name in front of the source, so its paths lie one place further on.
    // --glyph-page has a second output in argv[4], which is used below.
    const std::string source = argv[onePose ? 3 : poses || glyphPage ? 2 : 1];
    const std::string output = argv[onePose ? 4 : poses || glyphPage ? 3 : 2];
    std::string problem;
    if (!ToolCommandLine::CheckReadableFile(source, &problem)) {
        return command.Fail(problem);
    }
    std::ifstream in(source, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    PictureSource picture;
    if (!picture.Parse(source, text.str(), &problem)) {
        return command.Fail(problem);
    }
    if (glyphPage) {
        // Tested before the page is written, so a source without glyphs leaves no picture behind.
        if (picture.Glyphs().empty()) {
            return command.Fail(source + ": has no GLYPH");
        }
        // The page uses index 0, the same one a plain picture is rendered with.
        if (!PictureWriter::WriteDds(picture.Render(0), output, &problem)) {
            return command.Fail(problem);
        }
        std::ofstream list(argv[4], std::ios::binary | std::ios::trunc);
        list << picture.DescribeGlyphsJson();
        // Closing pushes out the buffered bytes, so the test after it also sees a write that fails
        // late.
        list.close();
        return list ? 0 : command.Fail(std::string("cannot write ") + argv[4]);
    }
    if (!poses) {
        // Stays 0 for a plain picture; --pose replaces it with the place of its name.
        size_t index = 0;
        if (onePose) {
            const std::vector<std::string> names = picture.PoseNames();
            const auto it = std::find(names.begin(), names.end(), std::string(argv[2]));
            if (it == names.end()) {
                return command.Fail(source + ": has no POSE " + argv[2]);
            }
            index = static_cast<size_t>(it - names.begin());
        }
        // The name must be longer than the ending, and capitals count: "a.dds" matches, ".dds" and
        // "a.DDS" do not.
        const auto endsWith = [&output](const char* ending) {
            return output.size() > 4 && output.compare(output.size() - 4, 4, ending) == 0;
        };
        const IndexedPicture drawn = picture.Render(index);
        // An output that ends in neither .dds nor .pcx is written as PNG, whatever its ending.
        const bool ok = endsWith(".dds")   ? PictureWriter::WriteDds(drawn, output, &problem)
                        : endsWith(".pcx") ? PictureWriter::WritePcx(drawn, output, &problem)
                                           : PictureWriter::WritePng(drawn, output, &problem);
        return ok ? 0 : command.Fail(problem);
    }
    // Only --poses gets this far.
    const std::vector<std::string> names = picture.PoseNames();
    if (names.empty()) {
        return command.Fail(source + ": has no POSE");
    }
    std::string stamp;
    for (size_t i = 0; i < names.size(); ++i) {
        // The folder must exist already, as opening a file does not create it. The first failure
        // ends the run: the poses written so far stay, and poses.stamp is not touched.
        if (!PictureWriter::WritePng(picture.Render(i), output + "/" + names[i] + ".png",
                                     &problem)) {
            return command.Fail(problem);
        }
        // One line for each pose in the order of PoseNames, so poses walk and run give "walk.png"
        // and "run.png".
        stamp += names[i] + ".png\n";
    }
    // Written last: the build takes it as the sign that every pose is there.
    std::ofstream out(output + "/poses.stamp", std::ios::binary);
    out << stamp;
    // Without the flush, a write that fails late would show only when the stream is destroyed,
    // after the result is returned.
    out.flush();
    return out ? 0 : command.Fail("cannot write " + output + "/poses.stamp");
}
