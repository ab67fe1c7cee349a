/*
 * Gathers named entries, from disk files, a folder tree or bytes in memory, and writes them as one
 * package: a header of entry records, then the data, each entry at its own alignment. Adding an
 * entry only appends to mSources; its name and size are first examined by Layout, which sorts the
 * entries and gives them offsets. Write runs Layout itself and then follows its result exactly,
 * filling gaps with zeros. Alignment rules are applied in Layout too, so they may be added before
 * or after the entries. Failures are returned as false with a message in *error.
 */
#include "tools/gfs/GfsPacker.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>

#include <fnmatch.h>

#include "morvane/archive_write.h"
#include "morvane/binary_reader.h"
#include "morvane/buffered_writer.h"
#include "morvane/exception.h"
#include "morvane/file_streams.h"
#include "morvane/input_file.h"
#include "morvane/msb_writer.h"

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[] = "Morvane Package File";
constexpr char kVersion[] = "1.1";
constexpr size_t kCopyBlockBytes = 1 << 16;

// Size of the header before the records: data offset, magic, version and entry count.
constexpr uint64_t kFixedHeaderBytes =
    4 + 8 + (sizeof(kMagic) - 1) + 8 + (sizeof(kVersion) - 1) + 8;

}  // namespace

GfsPacker::GfsPacker(int defaultAlignment) : mDefaultAlignment(defaultAlignment) {}

bool GfsPacker::AddAlignmentRule(const std::string& pattern, int alignment, std::string* error) {
    if (alignment < 1) {
        *error = "alignment must be at least 1 for " + pattern;
        return false;
    }
    mRules.emplace_back(pattern, alignment);
    return true;
}

bool GfsPacker::AddFolder(const std::string& folder, const std::string& skipPath,
                          std::string* error) {
    std::error_code ec;
    // The canonical root has its links resolved, so the paths found under it can be compared with
    // the skip path, which is resolved in the same way.
    const fs::path root = fs::canonical(folder, ec);
    if (ec || !fs::is_directory(root)) {
        *error = "not a folder: " + folder;
        return false;
    }
    // The weak form is used because the file to skip may not exist yet, which canonical would
    // report as an error.
    const fs::path skip = skipPath.empty() ? fs::path() : fs::weakly_canonical(skipPath, ec);
    // Stepping with increment(ec) reports a listing error through ec instead of throwing. The loop
    // then ends and the check below fails, but files already added stay in mSources.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file() || (!skip.empty() && it->path() == skip)) {
            continue;
        }
        // Names are relative to the root with forward slashes: with root /data, the file
        // /data/ui/a.png becomes ui/a.png.
        AddFile(it->path().lexically_relative(root).generic_string(), it->path().string());
    }
    if (ec) {
        *error = "cannot list " + folder + ": " + ec.message();
        return false;
    }
    return true;
}

void GfsPacker::AddFile(const std::string& name, const std::string& sourcePath) {
    mSources.push_back({name, sourcePath, std::string()});
}

// The empty path marks an entry held in memory; Layout and Write tell the two sorts of source
// apart by it.
void GfsPacker::AddBytes(const std::string& name, const std::string& bytes) {
    mSources.push_back({name, std::string(), bytes});
}

int GfsPacker::AlignmentOf(const std::string& name) const {
    int alignment = mDefaultAlignment;
    for (const auto& rule : mRules) {
        if (fnmatch(rule.first.c_str(), name.c_str(), 0) == 0) {
            alignment = rule.second;
        }
    }
    return alignment;
}

bool GfsPacker::Layout(std::vector<Placement>* placements, uint64_t* dataOffset,
                       std::string* error) const {
    std::vector<size_t> sources;
    return Layout(placements, &sources, dataOffset, error);
}

bool GfsPacker::Layout(std::vector<Placement>* placements, std::vector<size_t>* sources,
                       uint64_t* dataOffset, std::string* error) const {
    if (mDefaultAlignment < 1) {
        *error = "the default alignment must be at least 1";
        return false;
    }
    // Each placement travels with the index of its source, so writing needs no search by name.
    std::vector<std::pair<Placement, size_t>> out;
    // Starts at 4 + 8 + 20 + 8 + 3 + 8 = 51 bytes and grows by one record per entry, 28 bytes for
    // a name of 8 characters. This sum must match what Write puts out, or the data offsets would
    // be wrong.
    uint64_t header = kFixedHeaderBytes;
    for (size_t index = 0; index < mSources.size(); ++index) {
        const Source& source = mSources[index];
        if (source.name.empty()) {
            *error = "an entry has an empty name";
            return false;
        }
        // The game looks entries up by C string, so such a name could never be found.
        if (source.name.find('\0') != std::string::npos) {
            *error = "an entry name contains a 0 byte";
            return false;
        }
        uint64_t size = source.bytes.size();
        if (!source.path.empty()) {
            std::error_code ec;
            size = fs::file_size(source.path, ec);
            if (ec) {
                *error = "cannot read " + source.path + ": " + ec.message();
                return false;
            }
        }
        out.push_back({{source.name, 0, size, AlignmentOf(source.name)}, index});
        header += 8 + source.name.size() + 8 + 4;
    }
    // The game looks names up by binary search over this order.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return std::string_view(a.first.name) < std::string_view(b.first.name);
    });
    // After sorting, equal names are neighbours, so comparing each entry with the one before it
    // finds every duplicate.
    for (size_t i = 1; i < out.size(); ++i) {
        if (out[i].first.name == out[i - 1].first.name) {
            *error = "duplicate entry " + out[i].first.name;
            return false;
        }
    }
    if (header > uint64_t(std::numeric_limits<int32_t>::max())) {
        *error = "too many entries: the header does not fit a 32-bit data offset";
        return false;
    }
    uint64_t position = header;
    // The results are cleared only after all checks have passed, so a failed call leaves them as
    // they were.
    placements->clear();
    sources->clear();
    for (auto& [placement, index] : out) {
        const uint64_t align = static_cast<uint64_t>(placement.alignment);
        // Rounds up to the next multiple of the alignment, which need not be a power of two. From
        // position 79 with alignment 16 it gives (79 + 15) / 16 * 16 = 80. Alignments below 1 were
        // refused earlier, so the division is never by zero.
        placement.offset = (position + align - 1) / align * align;
        position = placement.offset + placement.size;
        placements->push_back(std::move(placement));
        sources->push_back(index);
    }
    *dataOffset = header;
    return true;
}

bool GfsPacker::Write(const std::string& outputPath, std::string* error) const {
    std::vector<Placement> placements;
    std::vector<size_t> sources;
    uint64_t dataOffset = 0;
    if (!Layout(&placements, &sources, &dataOffset, error)) {
        return false;
    }
    try {
        // Opened only after Layout has succeeded, so a bad entry does not overwrite an existing
        // package. The archive and the raw data below share this one buffered stream, which keeps
        // header and data in order.
        mv::buffered_writer out(mv::file_writer(outputPath, "wb"), kCopyBlockBytes);
        mv::msb_writer archive(out);
        archive.write(static_cast<int>(dataOffset));
        mv::write(archive, std::string(kMagic));
        mv::write(archive, std::string(kVersion));
        archive.element_begin("num_files");
        archive.write_size(placements.size());
        archive.element_end();
        for (const Placement& placement : placements) {
            archive.element_begin("name");
            mv::write(archive, placement.name);
            archive.element_end();
            archive.element_begin("size");
            archive.write_size(placement.size);
            archive.element_end();
            archive.element_begin("alignment");
            archive.write(placement.alignment);
            archive.element_end();
        }
        uint64_t position = dataOffset;
        const std::string zeros(kCopyBlockBytes, '\0');
        std::string block(kCopyBlockBytes, '\0');
        for (size_t i = 0; i < placements.size(); ++i) {
            const Placement& placement = placements[i];
            // Starts at the end of the header for the first entry and at the end of the previous
            // entry after that. Offsets never lie below that position, so the unsigned difference
            // cannot wrap.
            for (uint64_t pad = placement.offset - position; pad > 0;) {
                const size_t count = static_cast<size_t>(std::min<uint64_t>(pad, zeros.size()));
                mv::write_bytes(out, zeros.data(), count);
                pad -= count;
            }
            const Source& source = mSources[sources[i]];
            if (source.path.empty()) {
                mv::write_bytes(out, source.bytes.data(), source.bytes.size());
            } else {
                // Exactly the size laid out: a file that changed meanwhile fails with x_eof.
                auto reader = mv::file_reader(source.path, "rb");
                for (uint64_t left = placement.size; left > 0;) {
                    const size_t count =
                        static_cast<size_t>(std::min<uint64_t>(left, block.size()));
                    mv::read_bytes(*reader, &block[0], count);
                    mv::write_bytes(out, block.data(), count);
                    left -= count;
                }
            }
            position = placement.offset + placement.size;
        }
        // Flushed inside the try, so that a failure to write the last buffered bytes is still
        // reported to the caller.
        out.flush();
    } catch (const mv::x_exception& failure) {
        *error = "cannot write " + outputPath + ":\n" + failure.what();
        return false;
    }
    return true;
}
