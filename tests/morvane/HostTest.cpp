/*
 * Checks the process-wide host through which the engine opens and reads files, brackets loading
 * and reports package entries. The test host logs opens, reads and entries as strings and serves
 * each open from one real file, so a whole sequence of calls can be compared with an expected
 * list. Hosts are put in place by scoped installation objects, so the tests lean on destruction
 * order: nested installations unwind innermost first, and a host is declared before the
 * installation that points at it.
 */
#include "morvane/host.h"

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "morvane/binary_reader.h"
#include "morvane/file_streams.h"
#include "morvane/gfs.h"
#include "morvane/stdio.h"
#include "tests/common/TempDir.h"
#include "tests/morvane/TestPackage.h"

namespace {

// Records what the engine asks of its host and serves every open from one redirected file.
class RecordingHost final : public mv::host {
public:
    FILE* open_file(const char* path, const char* mode) override {
        events.push_back(std::string("open ") + path);
        // The requested path is only logged. The file that opens is `redirect`, so a name such as
        // "asked/for.bin" need not exist.
        return std::fopen(redirect.c_str(), mode);
    }
    size_t read_file(void* buffer, size_t size, size_t count, FILE* file) override {
        // The depth goes into the event so that the log shows whether a read took place inside a
        // loading bracket.
        events.push_back("read depth " + std::to_string(depth));
        return std::fread(buffer, size, count, file);
    }
    // A counter rather than a flag: a begin and an end that land on different hosts leave 1 on one
    // and -1 on the other.
    void begin_loading() override { ++depth; }
    void end_loading() override { --depth; }
    void found_package_entry(const std::string& name, int size) override {
        events.push_back("entry " + name + " " + std::to_string(size));
    }

    std::string redirect;
    std::vector<std::string> events;
    int depth = 0;
};

std::string ReadAll(const boost::shared_ptr<mv::binary_reader>& reader) {
    std::string bytes;
    char chunk[16];
    // Only a read of zero bytes ends the loop, so even short content costs one extra read at the
    // end.
    while (const size_t n = reader->read(chunk, sizeof chunk)) {
        bytes.append(chunk, n);
    }
    return bytes;
}

// The second entry has no content, so a size of 0 must be reported too.
std::string TwoEntryPackage() {
    TestPackage package;
    package.entries = {{"a/first.dat", "12345", 1}, {"b/second.dat", "", 4}};
    return package.Build();
}

}  // namespace

TEST(Host, StandAloneOpensAndReadsPlainFiles) {
    TempDir dir;
    const std::string path = dir.write("plain.bin", "stand-alone bytes");
    mv::host& standAlone = mv::host::get();
    FILE* file = standAlone.open_file(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // Zero-filled and longer than the 17 bytes read, so the text is terminated when it is turned
    // into a string.
    char buffer[32] = {};
    EXPECT_EQ(standAlone.read_file(buffer, 1, sizeof buffer, file), 17u);
    std::fclose(file);
    EXPECT_EQ(std::string(buffer), "stand-alone bytes");
    EXPECT_EQ(standAlone.open_file(dir.file("missing.bin").c_str(), "rb"), nullptr);
    EXPECT_EQ(ReadAll(mv::file_reader(path, "rb")), "stand-alone bytes");
    // Mounting tells nobody and needs nobody.
    mv::gfs::parse_package(*MemoryFile(TwoEntryPackage()),
                           [](const char*, unsigned long, unsigned long, int) {});
}

TEST(Host, InstalledHostServesOpensReadsLoadingAndPackageEntries) {
    TempDir dir;
    RecordingHost recording;
    recording.redirect = dir.write("real.bin", "served");
    const mv::host::installation installed(&recording);

    auto file = mv::fopen("asked/for.bin", "rb");
    char buffer[8] = {};
    EXPECT_EQ(mv::fread(buffer, 1, sizeof buffer, file), 6u);
    EXPECT_EQ(std::string(buffer), "served");
    // A file reader holds the loading guard around each read.
    EXPECT_EQ(ReadAll(mv::file_reader(std::string("other/name.bin"), "rb")), "served");
    std::vector<std::pair<std::string, uint64_t>> seen;
    mv::gfs::parse_package(*MemoryFile(TwoEntryPackage()),
                           [&](const char* name, unsigned long, unsigned long size, int) {
                               seen.emplace_back(name, size);
                           });

    // The direct fread runs at depth 0. The file reader logs two reads at depth 1: one takes the
    // six bytes of "served", the next finds the end.
    const std::vector<std::string> expected = {
        "open asked/for.bin", "read depth 0",        "open other/name.bin", "read depth 1",
        "read depth 1",       "entry a/first.dat 5", "entry b/second.dat 0"};
    EXPECT_EQ(recording.events, expected);
    EXPECT_EQ(recording.depth, 0);
    EXPECT_EQ(seen.size(), 2u);
}

// If the guard ended on whichever host is current, `first` would stay at 1 and `second` would drop
// to -1.
TEST(Host, LoadingScopeEndsOnTheHostThatBegan) {
    RecordingHost first;
    RecordingHost second;
    // Held in an optional so that it can be removed by hand while both hosts are still alive for
    // the depth checks.
    std::optional<mv::host::installation> installed(std::in_place, &first);
    {
        // Declared before the guard, so the guard ends while `second` is installed.
        std::optional<mv::host::installation> over;
        const mv::loading_scope loading;
        EXPECT_EQ(first.depth, 1);
        over.emplace(&second);
    }
    installed.reset();
    EXPECT_EQ(first.depth, 0);
    EXPECT_EQ(second.depth, 0);
}

TEST(Host, InstallationsPutBackTheHostBeforeThem) {
    // Taken before anything is installed, to compare with what is current under the null
    // installation and after the last one ends.
    mv::host& standAlone = mv::host::get();
    RecordingHost first;
    RecordingHost second;
    {
        const mv::host::installation outer(&first);
        EXPECT_EQ(&mv::host::get(), &first);
        {
            const mv::host::installation inner(&second);
            EXPECT_EQ(&mv::host::get(), &second);
            {
                // A null installation stands the stand-alone host in for its lifetime.
                const mv::host::installation none(nullptr);
                EXPECT_EQ(&mv::host::get(), &standAlone);
            }
            EXPECT_EQ(&mv::host::get(), &second);
        }
        EXPECT_EQ(&mv::host::get(), &first);
    }
    EXPECT_EQ(&mv::host::get(), &standAlone);
}
