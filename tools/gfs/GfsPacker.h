#pragma once
// Builds one .gfs data package from loose files, written with the engine library's msb writer so
// the game's own parser reads it: entries sorted by name (bytes compared unsigned), each starting
// at a multiple of its alignment, data right after the header. The alignment of an entry is the
// default unless an alignment rule's glob pattern (fnmatch, '/' matched by '*') names it; later
// rules win. Files are read when the package is written. Not thread-safe.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class GfsPacker final {
public:
    // Where one entry lands in the package.
    struct Placement {
        std::string name;
        uint64_t offset;
        uint64_t size;
        int alignment;
    };

    explicit GfsPacker(int defaultAlignment = 1);

    // False (with a reason in *error) for an alignment below 1.
    bool AddAlignmentRule(const std::string& pattern, int alignment, std::string* error);
    // Adds every regular file under `folder`, named by its path relative to the folder with '/'
    // separators; `skipPath` (for example the package being written) is left out.
    bool AddFolder(const std::string& folder, const std::string& skipPath, std::string* error);
    // Adds one file under `name` (its bytes are read from `sourcePath` when writing).
    void AddFile(const std::string& name, const std::string& sourcePath);
    // Adds one entry whose bytes are given.
    void AddBytes(const std::string& name, const std::string& bytes);

    // The entries in package order with their offsets; false for duplicate or empty names, names
    // with a 0 byte, a missing source file or a header too large for the 32-bit data offset.
    bool Layout(std::vector<Placement>* placements, uint64_t* dataOffset, std::string* error) const;
    // Writes the package to `outputPath`; false with a reason on any failure.
    bool Write(const std::string& outputPath, std::string* error) const;

private:
    struct Source {
        std::string name;
        std::string path;   // read from disk when not empty
        std::string bytes;  // used when path is empty
    };

    int AlignmentOf(const std::string& name) const;
    // As the public Layout, with the index in mSources of each placement's source.
    bool Layout(std::vector<Placement>* placements, std::vector<size_t>* sources,
                uint64_t* dataOffset, std::string* error) const;

    int mDefaultAlignment;
    std::vector<std::pair<std::string, int>> mRules;
    std::vector<Source> mSources;
};
