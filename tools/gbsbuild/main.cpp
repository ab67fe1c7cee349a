// gbsbuild: builds a UI scene file (".gbs") from its JSON source and checks it by loading it back
// with the UI runtime.
//   gbsbuild <source.json> <output.gbs>

#include <cstdio>
#include <string>

#include "tools/gbsbuild/SceneBuilder.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gbsbuild <source.json> <output.gbs>\n");
        return 2;
    }
    std::string error;
    if (!SceneBuilder::BuildFile(argv[1], argv[2], &error)) {
        std::fprintf(stderr, "gbsbuild: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
