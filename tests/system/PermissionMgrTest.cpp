/*
 * Checks that a data file is accepted only when its bytes match the signature in the table row for
 * its file name. SignedFiles makes a fresh key, signs small files and loads key and rows into its
 * own checker; the tests then write files into the same folder and ask VerifyFile or
 * VerifyOpenFile about them. Later tests swap the key, leave it out, or mix two sets to show that
 * each part is needed. The last test uses the signatures compiled into the program on the packages
 * the build made.
 */
#include "system/PermissionMgr.h"

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "system/DataSignatures.h"
#include "tests/common/TempDir.h"
#include "tools/datasign/DataSigner.h"

namespace {

// A key pair and a table signing "retail" bytes under ui-retail.gfs and "plain" bytes under
// ui.gfs and dev.gfs; the checker under test is a fresh one.
class SignedFiles {
public:
    SignedFiles() {
        std::string error;
        EXPECT_TRUE(DataSigner::GenerateKey(20, 128, &mPrivate, &error)) << error;
        EXPECT_TRUE(DataSigner::PublicKey(mPrivate, &mPublic, &error)) << error;
        const std::string retail = dir.write("sign/retail", "retail bytes");
        const std::string plain = dir.write("sign/plain", "plain bytes");
        Add("ProgressionInit.txt", "");
        Add("ui-retail.gfs", retail);
        Add("ui.gfs", plain);
        Add("dev.gfs", plain);
        // The rows hold raw pointers into mNames and mSigs, so they are made only after the last
        // Add. A push_back that grows either vector moves its strings, and a short name such as
        // ui.gfs is stored inside the string object itself, so earlier pointers would dangle.
        for (size_t i = 0; i < mNames.size(); ++i) {
            mRows.push_back({mNames[i].c_str(), static_cast<unsigned long>(mSigs[i].size()),
                             reinterpret_cast<const unsigned char*>(mSigs[i].data())});
        }
        checker.InitHashes(Set());
    }

    // The result points into this object's strings and rows, so it must not be used after the
    // SignedFiles is gone.
    DataSignatures Set() const {
        return {reinterpret_cast<const unsigned char*>(mPublic.data()),
                static_cast<unsigned long>(mPublic.size()), mRows.data(), mRows.size()};
    }

    TempDir dir;
    PermissionMgr checker;

private:
    // An empty file path adds a row whose signature has length zero, as for ProgressionInit.txt.
    void Add(const std::string& name, const std::string& file) {
        std::string signature;
        std::string error;
        if (!file.empty()) {
            EXPECT_TRUE(DataSigner::SignFile(mPrivate, file, &signature, &error)) << error;
        }
        mNames.push_back(name);
        mSigs.push_back(signature);
    }

    std::string mPrivate;
    std::string mPublic;
    std::vector<std::string> mNames;
    std::vector<std::string> mSigs;
    std::vector<DataSignatureRow> mRows;
};

TEST(PermissionMgr, MatchesTheRowByFileNameInAnyCase) {
    SignedFiles files;
    struct Case {
        const char* path;
        const char* bytes;
        bool accepted;
    };
    const Case cases[] = {
        {"data01/ui.gfs", "plain bytes", true},
        // UI.GFS is not contained in UI-RETAIL.GFS, so ui.gfs never takes the retail row.
        {"data01/ui.gfs", "retail bytes", false},
        {"data01/ui-retail.gfs", "retail bytes", true},
        {"data01/ui-retail.gfs", "plain bytes", false},
        {"data01/DEV.GFS", "plain bytes", true},
        {"data01/dir\\ui.gfs", "plain bytes", true},
        {"data01/levels.gfs", "plain bytes", false},
        // The seed row has no signature: nothing matched to it passes.
        {"ProgressionInit.txt", "plain bytes", false},
    };
    // Some paths repeat with other bytes, so each case writes its file again just before the
    // check. The name with a backslash is one plain file name on Linux, yet it must still find the
    // ui.gfs row, while levels.gfs has no row and is refused.
    for (const Case& c : cases) {
        const std::string path = files.dir.write(c.path, c.bytes);
        EXPECT_EQ(files.checker.VerifyFile(path), c.accepted) << c.path << " / " << c.bytes;
    }
}

TEST(PermissionMgr, FileChangedByOneByteIsRejected) {
    SignedFiles files;
    EXPECT_TRUE(files.checker.VerifyFile(files.dir.write("a/ui.gfs", "plain bytes")));
    // One changed last byte at the same length, then one added space at the end: both must break
    // the match.
    EXPECT_FALSE(files.checker.VerifyFile(files.dir.write("b/ui.gfs", "plain bytez")));
    EXPECT_FALSE(files.checker.VerifyFile(files.dir.write("c/ui.gfs", "plain bytes ")));
}

TEST(PermissionMgr, MissingFileIsLeftToItsCaller) {
    SignedFiles files;
    // True here does not mean that the file exists, so a caller has to handle a failed open
    // itself.
    EXPECT_TRUE(files.checker.VerifyFile(files.dir.file("nowhere/ui.gfs")));
}

TEST(PermissionMgr, OpenFileIsCheckedFromItsFirstByte) {
    SignedFiles files;
    const std::string path = files.dir.write("open/dev.gfs", "plain bytes");
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // From offset 5 only " bytes" is left to read. Hashing from there would not match the
    // signature over "plain bytes", so the check has to go back to the start.
    std::fseek(file, 5, SEEK_SET);
    EXPECT_TRUE(files.checker.VerifyOpenFile(file, path));
    std::fclose(file);
}

// A file that opens but cannot be read hashes like an empty one; the check must fail on the read
// error, not compare that digest with a row signed over empty content.
TEST(PermissionMgr, FileThatCannotBeReadIsRejected) {
    TempDir dir;
    std::string privateKey;
    std::string publicKey;
    std::string signature;
    std::string error;
    ASSERT_TRUE(DataSigner::GenerateKey(20, 128, &privateKey, &error)) << error;
    ASSERT_TRUE(DataSigner::PublicKey(privateKey, &publicKey, &error)) << error;
    ASSERT_TRUE(DataSigner::SignFile(privateKey, dir.write("empty", ""), &signature, &error))
        << error;
    // Both the readable file and the folder below are named ProgressionInit.txt, so they reach
    // this same row.
    const DataSignatureRow row{"ProgressionInit.txt", static_cast<unsigned long>(signature.size()),
                               reinterpret_cast<const unsigned char*>(signature.data())};
    PermissionMgr checker;
    checker.InitHashes({reinterpret_cast<const unsigned char*>(publicKey.data()),
                        static_cast<unsigned long>(publicKey.size()), &row, 1});
    // Shows that the key and the signature over empty content work, so the refusals below can only
    // come from the failed read.
    EXPECT_TRUE(checker.VerifyFile(dir.write("seed/ProgressionInit.txt", "")));

    // A folder opens for reading, but every read of it fails.
    const std::string folder = dir.file("folder/ProgressionInit.txt");
    // Writing a file beneath it turns ProgressionInit.txt into a folder.
    dir.write("folder/ProgressionInit.txt/inside", "x");
    FILE* stream = std::fopen(folder.c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    EXPECT_FALSE(checker.VerifyOpenFile(stream, folder));
    std::fclose(stream);
    EXPECT_FALSE(checker.VerifyFile(folder));
}

TEST(PermissionMgr, WithoutAKeyEveryCheckFails) {
    SignedFiles files;
    const std::string path = files.dir.write("k/ui.gfs", "plain bytes");
    PermissionMgr unset;
    // No built-in set was given to this checker, so InitHashes without an argument leaves the
    // table empty.
    unset.InitHashes();
    EXPECT_TRUE(unset.Table().empty());
    EXPECT_FALSE(unset.VerifyFile(path));

    // Only the key is replaced. The four rows still load, which shows that a filled table alone
    // lets nothing pass.
    DataSignatures broken = files.Set();
    const unsigned char garbage[] = {0x30, 0x03, 0x02, 0x01, 0x00};
    broken.publicKey = garbage;
    broken.publicKeyLength = sizeof garbage;
    PermissionMgr badKey;
    badKey.InitHashes(broken);
    EXPECT_EQ(badKey.Table().size(), 4u);
    EXPECT_FALSE(badKey.VerifyFile(path));
}

TEST(PermissionMgr, AnotherKeysSignatureIsRejected) {
    SignedFiles files;
    SignedFiles other;
    PermissionMgr mixed;
    // Both sets sign the same bytes under the same names, so the key is the only thing that
    // differs. The key pointer stays valid after the temporary Set() is gone because it points
    // into files.
    DataSignatures set = other.Set();
    set.publicKey = files.Set().publicKey;
    set.publicKeyLength = files.Set().publicKeyLength;
    mixed.InitHashes(set);
    EXPECT_FALSE(mixed.VerifyFile(files.dir.write("m/ui.gfs", "plain bytes")));
}

}  // namespace

namespace {

TEST(PermissionMgr, BuildsOwnPackagesPassWithTheCompiledInKey) {
    PermissionMgr builtIn;
    // The set must be given before InitHashes, which fills the table from it.
    builtIn.SetBuiltInSignatures(&BuiltInDataSignatures());
    builtIn.InitHashes();
    ASSERT_EQ(builtIn.Table().size(), 7u);
    // The key and the signatures of the files the build has keep the table's fixed lengths.
    EXPECT_EQ(BuiltInDataSignatures().publicKeyLength, 1600u);
    // In the order of the table's rows; a zero is a row without a signature.
    const size_t lengths[] = {87, 87, 0, 86, 0, 87, 0};
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(builtIn.Table()[i].signature.size(), lengths[i]) << builtIn.Table()[i].fileName;
    }
    // The build's packages must exist before this runs. A missing file passes VerifyFile, so the
    // refusal of sprites.gfs below depends on that file being there.
    const std::string data = std::string(VT_BINARY_DIR) + "/bin/data01/";
    for (const char* name : {"dev.gfs", "ui.gfs", "characters-ruvur.gfs"}) {
        EXPECT_TRUE(builtIn.VerifyFile(data + name)) << name;
    }
    // A package signed nowhere in the table is refused.
    EXPECT_FALSE(builtIn.VerifyFile(data + "sprites.gfs"));
}

}  // namespace
