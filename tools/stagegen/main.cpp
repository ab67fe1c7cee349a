// stagegen: writes a stage's 3D background files from their text description.
//   stagegen <stage.txt> <folder>

#include <fstream>
#include <sstream>
#include <string>

#include "tools/ToolCommandLine.h"
#include "tools/stagegen/StageSource.h"
#include "tools/stagegen/StageWriter.h"

namespace {

const char kUsage[] =
    "usage: stagegen <stage.txt> <folder>\n"
    "Writes a stage's 3D background (background.qzi.msb, meshes, skeletons, animations) into\n"
    "<folder> from a text description (see tools/stagegen/StageSource.h):\n"
    "  MESH name [SKINNED] / BOX ... / QUAD ... / JOINT name [parent] / END\n"
    "  ANIM name seconds / TURN joint x y z from to / END\n"
    "  INSTANCE name mesh x y z [UNLIT] [SKY] / SLOT slot anim / END\n"
    "  -h, --help  show this help\n";

}  // namespace

int main(int argc, char** argv) {
    const ToolCommandLine command("stagegen", kUsage);
    // Asked before the argument count is checked, since a lone --help would otherwise be refused
    // as a wrong count.
    if (ToolCommandLine::AsksForHelp(argc, argv)) {
        return command.Help();
    }
    // argc includes the program's own name, so two arguments make 3.
    if (argc != 3) {
        return command.BadArguments("expects a stage source and an output folder");
    }
    std::string problem;
    if (!ToolCommandLine::CheckReadableFile(argv[1], &problem)) {
        return command.Fail(problem);
    }
    // The whole source is read into memory in binary mode, so Parse sees the line endings exactly
    // as stored.
    std::ifstream in(argv[1], std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    StageModel model;
    // Write runs only if Parse succeeded, so a faulty description creates no output. Whichever
    // step fails leaves its message in `problem`.
    if (!StageSource::Parse(argv[1], text.str(), &model, &problem) ||
        !StageWriter::Write(model, argv[2], &problem)) {
        return command.Fail(problem);
    }
    return 0;
}
