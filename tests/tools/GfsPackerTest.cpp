/*
 * Checks the package writer from three sides: the exact bytes of the file, what the game's own
 * mv::gfs reader gets back from it, and the gfspack and gfsls command-line tools. Files and memory
 * blocks are first queued on a GfsPacker, and Write then sorts them by name, aligns them and
 * produces the package. Bad names and unreadable sources are therefore reported by Write, not when
 * they are added.
 */
#include "tools/gfs/GfsPacker.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <boost/function.hpp>

#include "morvane/binary_reader.h"
#include "morvane/file_streams.h"
#include "morvane/gfs.h"
#include "morvane/input_file.h"
#include "tests/common/TempDir.h"

namespace {

// Reads width bytes, at most 8, with the most significant first: 00 00 01 02 gives 258. at()
// throws on a package that is too short instead of reading past its end.
uint64_t BigEndian(const std::string& bytes, size_t at, size_t width) {
    uint64_t value = 0;
    for (size_t i = 0; i < width; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes.at(at + i));
    }
    return value;
}

std::string ReadEntry(mv::gfs::fs& file_system, const char* name) {
    auto entry = mv::gfs::bind_file(file_system, name);
    if (!entry) {
        // A marker instead of an empty string, so that an absent entry cannot pass for an empty
        // one.
        return "<missing>";
    }
    std::string out(entry->size(), '\0');
    mv::read_bytes(*entry->open_read(0), &out[0], out.size());
    return out;
}

// A folder of files to pack: a few nested files of different sizes.
class PackFolder {
public:
    PackFolder() {
        // b.ini is written before a.ini, and temp before music, so sorted output has to come from
        // the packer.
        mDir.write("in/temp/b.ini", "bee");
        mDir.write("in/temp/a.ini", "0123456789");
        mDir.write("in/music/theme.wav", std::string(100, 'w'));
        mDir.write("in/top.txt", "t");
    }
    std::string In() const { return mDir.file("in"); }
    // The package lies beside the "in" folder, not inside it, so packing the folder cannot pick up
    // its own output.
    std::string Out() const { return mDir.file("out.gfs"); }
    std::string Read() const { return mDir.read("out.gfs"); }

private:
    TempDir mDir;
};

}  // namespace

TEST(GfsPacker, ByteLayoutOfThePackage) {
    PackFolder folder;
    GfsPacker packer(4);
    std::string error;
    ASSERT_TRUE(packer.AddAlignmentRule("music/*.wav", 64, &error));
    ASSERT_TRUE(packer.AddFolder(folder.In(), folder.Out(), &error)) << error;
    ASSERT_TRUE(packer.Write(folder.Out(), &error)) << error;
    const std::string bytes = folder.Read();

    // The header is a 4-byte data offset, then two texts, each after an 8-byte length, then an
    // 8-byte entry count. The texts start at 12 and 40, and the count at 43.
    const uint64_t data_offset = BigEndian(bytes, 0, 4);
    EXPECT_EQ(BigEndian(bytes, 4, 8), 20u);
    EXPECT_EQ(bytes.substr(12, 20), "Morvane Package File");
    EXPECT_EQ(BigEndian(bytes, 32, 8), 3u);
    EXPECT_EQ(bytes.substr(40, 3), "1.1");
    EXPECT_EQ(BigEndian(bytes, 43, 8), 4u);

    struct Expected {
        std::string name;
        uint64_t size;
        int alignment;
        std::string bytes;
    };
    const std::vector<Expected> expected = {
        {"music/theme.wav", 100, 64, std::string(100, 'w')},
        {"temp/a.ini", 10, 4, "0123456789"},
        {"temp/b.ini", 3, 4, "bee"},
        {"top.txt", 1, 4, "t"},
    };
    // The records start right after the count, at 43 + 8 = 51. Each is an 8-byte name length, the
    // name, an 8-byte size and a 4-byte alignment; "music/theme.wav" takes 8 + 15 + 12 = 35 bytes,
    // so the next record starts at 86.
    size_t at = 51;
    uint64_t running = data_offset;
    for (const Expected& e : expected) {
        const uint64_t length = BigEndian(bytes, at, 8);
        EXPECT_EQ(bytes.substr(at + 8, length), e.name);
        at += 8 + length;
        EXPECT_EQ(BigEndian(bytes, at, 8), e.size) << e.name;
        EXPECT_EQ(BigEndian(bytes, at + 8, 4), uint64_t(e.alignment)) << e.name;
        at += 12;
        // Records carry no offset, so a reader must repeat this rounding, counted from the start
        // of the package. Here the data offset is 173: the 64-aligned music file starts at 192
        // after 19 zero bytes and ends at 292, where a.ini follows without padding. It ends at
        // 302, so b.ini starts at 304.
        const uint64_t start = (running + e.alignment - 1) / e.alignment * e.alignment;
        EXPECT_EQ(start % e.alignment, 0u);
        EXPECT_EQ(bytes.substr(start, e.size), e.bytes) << e.name;
        EXPECT_EQ(bytes.substr(running, start - running), std::string(start - running, '\0'));
        running = start + e.size;
    }
    EXPECT_EQ(at, data_offset);  // the data starts right after the records
    EXPECT_EQ(bytes.size(), running);
}

TEST(GfsPacker, ThePackageMountsInTheGame) {
    PackFolder folder;
    GfsPacker packer(16);
    std::string error;
    ASSERT_TRUE(packer.AddFolder(folder.In(), folder.Out(), &error)) << error;
    packer.AddBytes("temp/extra.txt", "from memory");
    ASSERT_TRUE(packer.Write(folder.Out(), &error)) << error;
    auto file_system = mv::gfs::new_file_system();
    // Mounting goes through the game's reader, so writer and reader must agree on the layout.
    mv::gfs::add_package(*file_system, mv::file_input_file(folder.Out(), "rb"), {});
    EXPECT_EQ(ReadEntry(*file_system, "temp/a.ini"), "0123456789");
    EXPECT_EQ(ReadEntry(*file_system, "temp/b.ini"), "bee");
    EXPECT_EQ(ReadEntry(*file_system, "music/theme.wav"), std::string(100, 'w'));
    EXPECT_EQ(ReadEntry(*file_system, "temp/extra.txt"), "from memory");
    auto entry = mv::gfs::bind_pkg_file(*file_system, "top.txt");
    ASSERT_TRUE(entry);
    EXPECT_EQ(mv::gfs::offset_within_package(*entry) % 16, 0u);
}

TEST(GfsPacker, LayoutIsSortedByBytes) {
    GfsPacker packer;
    packer.AddBytes("b", "2");
    packer.AddBytes("\xE9", "3");
    packer.AddBytes("B", "1");
    packer.AddBytes("ba", "4");
    std::vector<GfsPacker::Placement> placements;
    uint64_t data_offset = 0;
    std::string error;
    ASSERT_TRUE(packer.Layout(&placements, &data_offset, &error)) << error;
    std::vector<std::string> names;
    for (const auto& p : placements) {
        names.push_back(p.name);
    }
    // Names compare as unsigned bytes: "B" (0x42) comes before "b" (0x62), a prefix before the
    // longer name, and 0xE9 last. Comparing as signed char would put 0xE9 first.
    EXPECT_EQ(names, (std::vector<std::string>{"B", "b", "ba", "\xE9"}));
    EXPECT_EQ(placements[0].offset, data_offset);
}

TEST(GfsPacker, BadInputsAreReported) {
    std::string error;
    GfsPacker duplicate;
    duplicate.AddBytes("same", "1");
    duplicate.AddBytes("same", "2");
    TempDir dir;
    EXPECT_FALSE(duplicate.Write(dir.file("d.gfs"), &error));
    EXPECT_NE(error.find("duplicate"), std::string::npos);

    GfsPacker missing;
    // Adding only notes the path; the absent file is noticed when Write needs its content.
    missing.AddFile("gone", dir.file("gone.bin"));
    EXPECT_FALSE(missing.Write(dir.file("m.gfs"), &error));

    GfsPacker unnamed;
    unnamed.AddBytes("", "x");
    EXPECT_FALSE(unnamed.Write(dir.file("u.gfs"), &error));

    GfsPacker zero_byte;
    // The explicit length keeps the zero byte inside the name; a plain literal would end at "a".
    zero_byte.AddBytes(std::string("a\0b", 3), "x");
    EXPECT_FALSE(zero_byte.Write(dir.file("n.gfs"), &error));
    EXPECT_NE(error.find("0 byte"), std::string::npos);

    // Rounding up to a multiple of 0 would divide by zero, so Write refuses such a default
    // alignment and AddAlignmentRule such a rule.
    GfsPacker zero(0);
    zero.AddBytes("a", "x");
    EXPECT_FALSE(zero.Write(dir.file("z.gfs"), &error));
    EXPECT_FALSE(zero.AddAlignmentRule("*", 0, &error));

    GfsPacker no_folder;
    EXPECT_FALSE(no_folder.AddFolder(dir.file("nowhere"), "", &error));
}

TEST(GfsPacker, CommandLineToolsPackAndList) {
    PackFolder folder;
    const std::string bin = std::string(VT_BINARY_DIR) + "/bin/";
    // The single quotes stop the shell from expanding the * itself, so the tool receives the
    // pattern.
    const std::string pack = bin + "gfspack --align 8 --align-pattern 'temp/*=32' '" + folder.In() +
                             "' '" + folder.Out() + "'";
    ASSERT_EQ(std::system(pack.c_str()), 0);
    TempDir listing;
    const std::string list =
        bin + "gfsls '" + folder.Out() + "' > '" + listing.file("ls.txt") + "'";
    ASSERT_EQ(std::system(list.c_str()), 0);
    const std::string text = listing.read("ls.txt");
    // Size is right-aligned in 12 columns and alignment in 10. This entry shows 32 from the
    // pattern; the music file shows the default of 8.
    EXPECT_NE(text.find("          10        32  temp/a.ini\n"), std::string::npos) << text;
    EXPECT_NE(text.find("         100         8  music/theme.wav\n"), std::string::npos) << text;
    EXPECT_NE(text.find("4 entries"), std::string::npos) << text;
    // top.txt holds a single byte, too little for a package header, so gfsls must exit with a
    // failure.
    const std::string bad = bin + "gfsls '" + folder.In() + "/top.txt' 2> /dev/null";
    EXPECT_NE(std::system(bad.c_str()), 0);
}

// Many entries added in opposite orders: every entry keeps its own bytes and the two packages
// are identical byte for byte.
TEST(GfsPacker, ManyEntriesKeepTheirBytesWhateverTheAddingOrder) {
    constexpr int kEntries = 3000;
    TempDir dir;
    GfsPacker forward(8);
    GfsPacker backward(8);
    // 7919 shares no factor with 3000, so the 3000 names are all different but come in scattered
    // order: 1 gives e1919. A count that shared a factor with it would produce duplicates, which
    // Write refuses.
    auto name_of = [](int i) { return "temp/e" + std::to_string((i * 7919) % kEntries) + ".bin"; };
    auto bytes_of = [](int i) {
        // Up to 12 repeated letters and then the index, so 27 gives "b27". The lengths vary to
        // exercise the padding, and the index makes each content unique, so swapped entries are
        // noticed.
        return std::string(static_cast<size_t>(i % 13), 'a' + i % 26) + std::to_string(i);
    };
    for (int i = 0; i < kEntries; ++i) {
        forward.AddBytes(name_of(i), bytes_of(i));
        backward.AddBytes(name_of(kEntries - 1 - i), bytes_of(kEntries - 1 - i));
    }
    std::string error;
    ASSERT_TRUE(forward.Write(dir.file("f.gfs"), &error)) << error;
    ASSERT_TRUE(backward.Write(dir.file("b.gfs"), &error)) << error;
    EXPECT_EQ(dir.read("f.gfs"), dir.read("b.gfs"));

    auto file_system = mv::gfs::new_file_system();
    mv::gfs::add_package(*file_system, mv::file_input_file(dir.file("f.gfs"), "rb"), {});
    for (int i : {0, 1, 2, 999, 1500, kEntries - 1}) {
        EXPECT_EQ(ReadEntry(*file_system, name_of(i).c_str()), bytes_of(i)) << name_of(i);
    }
}
