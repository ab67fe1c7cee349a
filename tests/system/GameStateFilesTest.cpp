/*
 * Builds install trees in temporary directories, mounts them through GameState and checks which
 * file each game path then opens. The tests cover missing, altered and replaced packages, which
 * package wins when two hold the same name, the memory cache, music sizes, offsets on disk and
 * replay paths. A test that changes a tree calls Put or Drop, then Write, then Mount; a byte is
 * flipped after writing, so that it differs from what was signed. Mounting changes process-wide
 * state, which is why expected start-up failures run as death tests.
 */
#include "system/GameStateFiles.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>

#include "morvane/binary_reader.h"
#include "morvane/input_file.h"
#include "system/BetaUtil.h"
#include "system/GameState.h"
#include "system/LogManager.h"
#include "tests/common/TempDir.h"
#include "tests/system/InstallTree.h"
#include "tests/system/WorkingDirectory.h"
#include "ui/views/manager/Localizer.h"

namespace {

// Reads the whole file from offset 0. The pointer must not be null, so callers that are unsure
// test it first; an empty file skips the read and gives "".
std::string ReadAll(const boost::shared_ptr<mv::input_file>& file) {
    std::string bytes(static_cast<size_t>(file->size()), '\0');
    if (!bytes.empty()) {
        mv::read_bytes(*file->open_read(0), &bytes[0], bytes.size());
    }
    return bytes;
}

// A fixture install tree whose packages tests change before mounting it.
class Install {
public:
    Install() : tree(dir.path()) {}

    void Mount() {
        // A tree that could not be built fails here with its own error text. ASSERT returns from
        // Mount alone, so the calling test still runs on.
        ASSERT_EQ(tree.error(), "");
        tree.Mount();
    }

    // Declared before `tree`, which is constructed from its path: members are initialised in the
    // order of declaration and destroyed in reverse, so the directory also outlasts the tree.
    TempDir dir;
    InstallTree tree;
};

TEST(GameStateFiles, MountsEveryPackageOfTheInstallTree) {
    Install install;
    install.Mount();
    EXPECT_TRUE(GameState::ArePackagesMounted());
    EXPECT_TRUE(GameState::HasArtGalleryPackage());
    EXPECT_TRUE(GameState::HasVOPackage());
    // Each fixture package holds a text file named after itself, so finding all of them proves
    // that no package was left out.
    for (const std::string& name : InstallTree::PackageNames()) {
        const auto file = GameState::bind_file("temp/packages/" + name + ".txt");
        ASSERT_TRUE(file) << name;
        EXPECT_EQ(ReadAll(file), "sample package " + name + "\n");
    }
}

TEST(GameStateFiles, NothingIsMountedBeforeMounting) {
    // Packages mounted by an earlier test in this process would otherwise still answer.
    GameState::ForgetMountedPackages();
    EXPECT_FALSE(GameState::ArePackagesMounted());
    EXPECT_FALSE(GameState::bind_file("temp/packages/dev.txt"));
}

TEST(GameStateFiles, OptionalPackagesMaySkipAndSaySo) {
    Install install;
    for (const char* optional : {"ui-artgallery", "story_vo-win", "story_vo_jp-win",
                                 "characters_jp-win", "levels-textures2d"}) {
        install.tree.Drop(optional);
    }
    // Drop changes the tree's contents; Write brings the change to disk before mounting.
    install.tree.Write();
    install.Mount();
    EXPECT_FALSE(GameState::HasArtGalleryPackage());
    EXPECT_FALSE(GameState::HasVOPackage());
    EXPECT_TRUE(GameState::bind_file("temp/packages/sprites.txt"));
    // The entry disappears along with its package, while "sprites" beside it still mounts.
    EXPECT_FALSE(GameState::bind_file("temp/packages/levels-textures2d.txt"));
}

TEST(GameStateFiles, MissingRequiredPackageEndsStartUp) {
    for (const char* required : {"dev", "ui-win", "levels-textures", "sprites"}) {
        Install install;
        install.tree.Drop(required);
        install.tree.Write();
        const std::string message =
            "Package " + install.dir.path() + "/data01/" + required + ".gfs not found.";
        // EXPECT_EXIT runs Mount in a child process, so the exit with code 1 does not end the test
        // program and nothing mounted there reaches later tests. The message is matched against
        // standard error as a pattern.
        EXPECT_EXIT(install.Mount(), ::testing::ExitedWithCode(1), message) << required;
    }
}

TEST(GameStateFiles, OneFlippedByteInACheckedPackageEndsStartUp) {
    for (const char* checked : {"ui", "dev", "characters-ruvur"}) {
        Install install;
        // Flipping comes after the tree is on disk, so the package is present and readable but its
        // bytes no longer fit the signature.
        InstallTree::FlipByte(install.tree.PackagePath(checked), 40);
        const std::string message =
            "Package " + install.dir.path() + "/data01/" + checked + ".gfs not verfied.";
        EXPECT_EXIT(install.Mount(), ::testing::ExitedWithCode(1), message) << checked;
    }
}

TEST(GameStateFiles, UncheckedPackagesMountWhateverTheirBytes) {
    Install install;
    install.tree.Put("ui-win", "temp/extra.txt", "changed after signing is fine here");
    install.tree.Write();
    // Signed before the change of ui-win: only the three checked packages must match.
    install.Mount();
    // "ui-win" is not among the checked packages, so its changed contents mount and can be read.
    EXPECT_EQ(ReadAll(GameState::bind_file("temp/extra.txt")),
              "changed after signing is fine here");
}

TEST(GameStateFiles, RetailPackageWinsUnlessInBetaMode) {
    Install install;
    // The same name in both packages with different text shows which of the two was mounted.
    install.tree.Put("ui-retail", "temp/which.txt", "retail");
    install.tree.Put("ui", "temp/which.txt", "plain");
    install.tree.Write();
    install.Mount();
    EXPECT_EQ(ReadAll(GameState::bind_file("temp/which.txt")), "retail");

    // Beta mode is global and is read while mounting, so it is cleared right after Mount, before a
    // check can fail. The second Mount replaces the first: the same path now gives "plain".
    BetaUtil::sBetaMode = true;
    install.Mount();
    BetaUtil::sBetaMode = false;
    EXPECT_EQ(ReadAll(GameState::bind_file("temp/which.txt")), "plain");
}

TEST(GameStateFiles, RetailPackageIsCheckedUnderItsOwnName) {
    Install install;
    install.tree.Put("ui-retail", "temp/which.txt", "retail");
    install.tree.Write();
    InstallTree::FlipByte(install.tree.PackagePath("ui-retail"), 40);
    // The flipped file is ui-retail.gfs, yet the message names ui.gfs, since the retail package
    // takes the place of "ui".
    const std::string message = "Package " + install.dir.path() + "/data01/ui.gfs not verfied.";
    EXPECT_EXIT(install.Mount(), ::testing::ExitedWithCode(1), message);
}

TEST(GameStateFiles, LaterPackageHidesTheSameNameInEarlierOnes) {
    Install install;
    // Neither pair involves a signed package, so mount order decides: "ui-storyart" comes after
    // "ui-win" and "characters-win" after "characters-art". The order of the Put calls plays no
    // part.
    install.tree.Put("ui-win", "temp/shared.txt", "from ui-win");
    install.tree.Put("ui-storyart", "temp/shared.txt", "from ui-storyart");
    install.tree.Put("characters-art", "temp/chars.txt", "from characters-art");
    install.tree.Put("characters-win", "temp/chars.txt", "from characters-win");
    install.tree.Write();
    install.Mount();
    EXPECT_EQ(ReadAll(GameState::bind_file("temp/shared.txt")), "from ui-storyart");
    EXPECT_EQ(ReadAll(GameState::bind_file("temp/chars.txt")), "from characters-win");
}

// Unsigned content may add files but not replace what a signed package holds; the run log names
// the refused entry and both packages.
TEST(GameStateFiles, AnUnsignedPackageCannotHideWhatASignedOneHolds) {
    Install install;
    // Two pairs, each with the signed package mounted first. By the plain later-wins rule
    // "sprites" and "ui-win" would hide the entries; the signature must prevent that.
    install.tree.Put("characters-ruvur", "temp/Brasca.foit", "signed");
    install.tree.Put("sprites", "temp/Brasca.foit", "unsigned");
    install.tree.Put("ui", "temp/shared.txt", "from ui");
    install.tree.Put("ui-win", "temp/shared.txt", "from ui-win");
    install.tree.Write();
    TempDir logDir;
    {
        // The log is opened by a relative name, so the directory is changed before logging is
        // enabled; that puts vantorelle.log into logDir, where it is read back below.
        WorkingDirectory cwd(logDir.path());
        ASSERT_TRUE(cwd.Changed());
        gLogManager.SetEnabled(true);
        install.Mount();
        // Logging is switched off before the scope ends, so later tests do not write to this log.
        gLogManager.SetEnabled(false);
    }
    EXPECT_EQ(ReadAll(GameState::bind_file("temp/Brasca.foit")), "signed");
    EXPECT_EQ(ReadAll(GameState::bind_file("temp/shared.txt")), "from ui");
    const std::string log = logDir.read("vantorelle.log");
    const std::string data = install.dir.path() + "/data01/";
    // The whole sentence is searched for, because it must name the refused entry, the package that
    // offered it and the signed one that keeps it.
    EXPECT_NE(log.find("Package " + data +
                       "sprites.gfs: entry temp/Brasca.foit refused; it would "
                       "hide the entry of the signed package " +
                       data + "characters-ruvur.gfs"),
              std::string::npos)
        << log;
}

TEST(GameStateFiles, MemoryCacheTakesSmallUiIniFilesFoundInAnyCase) {
    // `cached` tells whether the entry must also be found under an upper-case spelling of its
    // path.
    struct Case {
        const char* entry;
        size_t size;
        bool cached;
    };
    // The size limit is inclusive: 10000 bytes are cached and 10001 are not. The next three rows
    // are small enough but fail by folder or by extension.
    const Case cases[] = {
        {"temp/UI/Common/Options/at_limit.ini", 10000, true},
        {"temp/UI/Common/Options/over_limit.ini", 10001, false},
        {"temp/UI/Common/Credits/page.ini", 10, false},
        {"temp/UI/Win/Options/elsewhere.ini", 10, false},
        {"temp/UI/Common/MainMenu/notes.txt", 10, false},
        // Only the current locale's folder is taken.
        {"temp/localization/en/Options.lua", 10, true},
        {"temp/localization/de/Options.lua", 10, false},
    };
    // Fixes the locale before mounting, so the "en" and "de" rows do not depend on what an earlier
    // test selected.
    Localizer::SetOverrideLocaleOption("");
    Localizer::SetLocale("en");
    Install install;
    for (const Case& c : cases) {
        install.tree.Put("ui", c.entry, std::string(c.size, 'x'));
    }
    install.tree.Write();
    install.Mount();
    for (const Case& c : cases) {
        std::string upper = c.entry;
        for (char& ch : upper) {
            // toupper is undefined for negative values, which a plain char may hold, hence the
            // cast through unsigned char.
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        }
        // Packages match exact names only; the cache ignores case.
        EXPECT_TRUE(GameState::bind_file(c.entry)) << c.entry;
        // A package cannot match the upper-case path, so a hit here has to come from the cache.
        const auto other = GameState::bind_file(upper);
        EXPECT_EQ(static_cast<bool>(other), c.cached) << c.entry;
        if (other) {
            EXPECT_EQ(ReadAll(other), std::string(c.size, 'x'));
        }
    }
}

TEST(GameStateFiles, LargestMusicFileIsTheMusicPackagesLargestEntry) {
    Install install;
    // The larger entries, 9000 and 12000 bytes, lie outside the music package and must not count;
    // the answer is 3000.
    install.tree.Put("characters-art", "temp/big.bin", std::string(9000, 'c'));
    install.tree.Put("music-win", "temp/music/theme.wav", std::string(3000, 'm'));
    install.tree.Put("sprites", "temp/bigger.bin", std::string(12000, 's'));
    install.tree.Write();
    install.Mount();
    EXPECT_EQ(GameState::GetLargestMusicFileSize(), 3000u);
}

TEST(GameStateFiles, PhysicalFileGivesThePackageAndTheEntrysOffset) {
    Install install;
    // Two entries share the package, so the second one checks that the offset belongs to the entry
    // and not to the start of the data.
    install.tree.Put("sprites", "temp/art/one.spr", "first entry bytes");
    install.tree.Put("sprites", "temp/art/two.spr", "second entry bytes");
    install.tree.Write();
    install.Mount();

    const GameState::physical_file found = GameState::bind_physical_file("temp/art/two.spr");
    EXPECT_EQ(found.game_path, "temp/art/two.spr");
    EXPECT_EQ(found.disk_path, install.tree.PackagePath("sprites"));
    // Must hold before the read below, which takes exactly 18 bytes, the length of "second entry
    // bytes".
    ASSERT_EQ(found.size, 18u);
    std::ifstream disk(found.disk_path, std::ios::binary);
    disk.seekg(static_cast<std::streamoff>(found.offset));
    // Reading the package as a plain file at that offset gives the entry's own bytes, so a caller
    // can stream it without the package reader.
    std::string bytes(18, '\0');
    disk.read(&bytes[0], 18);
    EXPECT_EQ(bytes, "second entry bytes");

    // An absent name is reported by an empty disk path and size 0, and read_file gives a null
    // result.
    const GameState::physical_file absent = GameState::bind_physical_file("temp/art/none.spr");
    EXPECT_EQ(absent.disk_path, "");
    EXPECT_EQ(absent.size, 0u);
    EXPECT_FALSE(GameState::read_file("temp/art/none.spr"));
}

TEST(GameStateFiles, ReplayPathsOpenOnlyNumberedFilesInTheReplayFolder) {
    Install install;
    install.Mount();
    install.dir.write("Replays/round_0007.rnd", "replay");
    install.dir.write("Replays/round_0007.ini", "side file");
    install.dir.write("secret.rnd", "outside");
    // The replay folder is a global, so the test empties it again at the end.
    GameState::gReplaySaveFolder = install.dir.file("Replays/");
    struct Case {
        const char* path;
        const char* content;  // null: not found
    };
    // A path must start with "/Replays/round_", go on with digits and end in .rnd or .ini. The
    // rows break one part at a time: extension, leading character, missing digits, and dots in
    // place of digits. The last path is well formed, but no such file exists.
    const Case cases[] = {
        {"/Replays/round_0007.rnd", "replay"}, {"/Replays/round_0007.ini", "side file"},
        {"/Replays/round_0007.txt", nullptr},  {"x/Replays/round_0007.rnd", nullptr},
        {"/Replays/round_.rnd", nullptr},      {"/Replays/round_../../secret.rnd", nullptr},
        {"/Replays/round_0008.rnd", nullptr},
    };
    for (const Case& c : cases) {
        const auto file = GameState::bind_file(c.path);
        EXPECT_EQ(static_cast<bool>(file), c.content != nullptr) << c.path;
        if (file && c.content != nullptr) {
            EXPECT_EQ(ReadAll(file), c.content) << c.path;
        }
    }
    const GameState::physical_file replay =
        GameState::bind_physical_file("/Replays/round_0007.rnd");
    EXPECT_EQ(replay.disk_path, install.dir.file("Replays/round_0007.rnd"));
    EXPECT_EQ(replay.size, 6u);

    // With no folder set, even the path that opened above is not found.
    GameState::gReplaySaveFolder.clear();
    EXPECT_FALSE(GameState::bind_file("/Replays/round_0007.rnd"));
}

TEST(GameStateFiles, PackageReplacedAfterMountingIsStillReadFromTheCheckedFile) {
    Install install;
    install.tree.Put("ui", "temp/menu.txt", "checked bytes");
    install.tree.Write();
    install.Mount();
    // Replace ui.gfs on disk with a package whose entry differs.
    const std::string original = install.tree.PackagePath("ui");
    // Renaming leaves the mounted file itself intact under another name; writing over it in place
    // would change the very bytes the test expects to read.
    std::rename(original.c_str(), (original + ".old").c_str());
    GfsPacker packer(4);
    // Both texts are 13 bytes long, so the contents alone tell which file was read, not a
    // difference in size.
    packer.AddBytes("temp/menu.txt", "swapped bytes");
    std::string error;
    ASSERT_TRUE(packer.Write(original, &error)) << error;
    EXPECT_EQ(ReadAll(GameState::bind_file("temp/menu.txt")), "checked bytes");
}

}  // namespace
