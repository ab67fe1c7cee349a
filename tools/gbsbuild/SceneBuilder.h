#pragma once
// Builds a UI scene file (".gbs") from its readable JSON source and checks the result by loading
// it back with the UI runtime. The source holds the scene id, fonts (metrics and glyphs), texture
// and sound tables, messages and views; a view holds its resource lists, its control tree and its
// key-frame animations (channels of key frames per control, and named frames with message and
// sound actions). Controls and textures are referred to by id or by name. Every error names the
// source file and the element, e.g. "menu.json: views[0] \"Main\" > controls[2] \"Title\": ...".
// The source format is described in tools/gbsbuild/README.md. Not thread-safe.

#include <cstdint>
#include <string>
#include <vector>

class SceneBuilder final {
public:
    // The ".gbs" bytes of a JSON source text; false with the reason in *error. `sourceName`
    // names the source in errors. A font with "baked": "<name>" takes the fields it leaves out
    // from <fontFolder>/<name>.json (as fontbake writes it).
    static bool Build(const std::string& sourceText, const std::string& sourceName,
                      std::vector<uint8_t>* out, std::string* error,
                      const std::string& fontFolder = ".");
    // Loads the bytes with the UI runtime and checks that every view of the file loaded with the
    // controls of its built-in kinds; false with the reason.
    static bool Check(const std::vector<uint8_t>& bytes, std::string* error);
    // Reads the source file, builds, checks and writes the output file.
    static bool BuildFile(const std::string& sourcePath, const std::string& outputPath,
                          std::string* error, const std::string& fontFolder = ".");
    // One scene from several sources: the first gives the scene's id, every further one adds its
    // fonts, textures, sounds, messages and views. An entry equal to one already there is taken
    // once; a different entry with the same id, or a second view of a name, is an error.
    static bool BuildFiles(const std::vector<std::string>& sourcePaths,
                           const std::string& outputPath, std::string* error,
                           const std::string& fontFolder = ".");
    // Adds the tables and views of `part` (its errors named after `partName`) to `root`.
    static bool MergeSources(const std::string& rootText, const std::string& partText,
                             const std::string& partName, std::string* merged, std::string* error);
};
