#include "system/BufferedReader.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "system/GamePaths.h"

namespace {

// File sizes are measured relative to the install directory, so the files live inside it.
class InstallTempDir final {
public:
    InstallTempDir() {
        std::string pattern = GamePaths::GetBaseDirPath() + "/buffered-reader-test-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed for " + pattern);
        }
        mPath = pattern;
    }
    ~InstallTempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    InstallTempDir(const InstallTempDir&) = delete;
    InstallTempDir& operator=(const InstallTempDir&) = delete;

    std::string write(const std::string& name, const std::string& bytes) const {
        const std::string full = mPath + "/" + name;
        std::ofstream(full, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return full;
    }

private:
    std::string mPath;
};

std::vector<std::string> AllLines(BufferedReader* reader) {
    std::vector<std::string> lines;
    while (const char* line = reader->ReadLine()) {
        lines.emplace_back(line);
    }
    return lines;
}

}  // namespace

TEST(BufferedReader, LinesKeepTheirBreaksAndLoseComments) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"a#b\n#c\nd", {"a", "d"}}, {"one\r\ntwo\n", {"one\r\n", "two\n"}},
        {"last", {"last"}},         {"\n\nx\n", {"\n", "\n", "x\n"}},
        {"#only\n#comments", {}},
    };
    InstallTempDir dir;
    for (const Case& c : cases) {
        BufferedReader reader(dir.write("lines.txt", c.text));
        ASSERT_TRUE(reader.FileExists());
        EXPECT_EQ(AllLines(&reader), c.lines) << c.text;
    }
}

TEST(BufferedReader, LongLinesComeInPiecesOf1024) {
    InstallTempDir dir;
    const std::string text = std::string(1024, 'a') + std::string(976, 'b') + "\n";
    BufferedReader reader(dir.write("long.txt", text));
    const std::vector<std::string> lines = AllLines(&reader);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(1024, 'a'));
    EXPECT_EQ(lines[1], std::string(976, 'b') + "\n");
}

TEST(BufferedReader, MissingOrEmptyFileIsAbsent) {
    InstallTempDir dir;
    const std::string paths[] = {dir.write("empty.txt", ""),
                                 GamePaths::GetBaseDirPath() + "/no-such-file.txt"};
    for (const std::string& path : paths) {
        BufferedReader reader(path);
        EXPECT_FALSE(reader.FileExists()) << path;
        EXPECT_EQ(reader.ReadLine(), nullptr);
    }
    BufferedReader none;
    EXPECT_FALSE(none.FileExists());
    EXPECT_EQ(none.ReadLine(), nullptr);
}

TEST(BufferedReader, PositionMovesBackButNeverBelowZero) {
    InstallTempDir dir;
    BufferedReader reader(dir.write("pos.txt", "ab\ncd\n"));
    EXPECT_EQ(std::string(reader.ReadLine()), "ab\n");
    EXPECT_EQ(reader.GetPosition(), 3);
    reader.SetPosition(-1);
    EXPECT_EQ(reader.GetPosition(), 3);
    reader.SetPosition(1);
    EXPECT_EQ(std::string(reader.ReadLine()), "b\n");
    reader.SetPosition(100);
    EXPECT_EQ(reader.ReadLine(), nullptr);
}
