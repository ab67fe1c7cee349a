// charasm: assembles a character source into a character file.
//   charasm source.chr out.foit

#include <cstdio>
#include <string>

#include "tools/charasm/CharacterFileWriter.h"
#include "tools/charasm/CharacterSource.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: charasm <source> <character file>\n");
        return 2;
    }
    SourceCharacter character;
    std::string error;
    if (!CharacterSource::Parse(argv[1], &character, &error) ||
        !CharacterFileWriter::Write(character, argv[2], &error)) {
        std::fprintf(stderr, "charasm: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
