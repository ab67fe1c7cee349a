/*
 * Exercises signing from key to verdict. GenerateKey makes a private key, PublicKey derives the
 * half that checking needs, and SignFile signs a file's content. InitHashes then gives a
 * PermissionMgr the public key and rows that tie file names to signatures, which must happen
 * before VerifyFile is asked. Other tests cover the generated C++ source and the command-line
 * tool, and the last one uses the build's own seed with the global thePermissionMgr.
 */
#include "tools/datasign/DataSigner.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "system/DataSignatures.h"
#include "system/PermissionMgr.h"
#include "system/ProgressionInit.h"
#include "tests/common/TempDir.h"
#include "tests/system/MapSeedStore.h"

namespace {

TEST(DataSigner, SignaturesVerifyWithThePublicHalfOnly) {
    TempDir dir;
    std::string privateKey;
    std::string publicKey;
    std::string error;
    ASSERT_TRUE(DataSigner::GenerateKey(20, 128, &privateKey, &error)) << error;
    ASSERT_TRUE(DataSigner::PublicKey(privateKey, &publicKey, &error)) << error;
    EXPECT_LT(publicKey.size(), privateKey.size());

    std::string signature;
    const std::string file = dir.write("dev.gfs", "package bytes");
    ASSERT_TRUE(DataSigner::SignFile(privateKey, file, &signature, &error)) << error;
    // The row and the set hold raw pointers into signature and publicKey, so both strings must
    // stay alive and unchanged while these are in use.
    const DataSignatureRow row{"dev.gfs", static_cast<unsigned long>(signature.size()),
                               reinterpret_cast<const unsigned char*>(signature.data())};
    const DataSignatures set{reinterpret_cast<const unsigned char*>(publicKey.data()),
                             static_cast<unsigned long>(publicKey.size()), &row, 1};
    PermissionMgr checker;
    checker.InitHashes(set);
    EXPECT_TRUE(checker.VerifyFile(file));
    // Same name and same length with one letter changed, so only the content can make the check
    // fail.
    dir.write("dev.gfs", "package bytez");
    EXPECT_FALSE(checker.VerifyFile(file));
}

// The game's key and each row's signature have fixed lengths; the signer draws until it has them.
TEST(DataSigner, KeysAndSignaturesCanBeMadeToAFixedLength) {
    TempDir dir;
    std::string privateKey;
    std::string publicKey;
    std::string error;
    // y and g each take one more byte when their top bit is set.
    const unsigned long shortest = 425;
    // The shorter length needs both top bits clear and the longer one needs both set, so the two
    // ends of the range are covered.
    for (const unsigned long length : {shortest, shortest + 2}) {
        ASSERT_TRUE(DataSigner::GenerateKey(20, 128, &privateKey, &error, length)) << error;
        ASSERT_TRUE(DataSigner::PublicKey(privateKey, &publicKey, &error)) << error;
        EXPECT_EQ(publicKey.size(), length);
    }
    // No key of this size fits in 100 bytes, so the call must fail rather than draw for ever. It
    // must also leave privateKey alone, since the signing below still pairs it with publicKey.
    EXPECT_FALSE(DataSigner::GenerateKey(20, 128, &privateKey, &error, 100));

    const std::string file = dir.write("ui.gfs", "package bytes");
    PermissionMgr checker;
    // r and s are 20 bytes, one more when their top bit is set.
    for (const unsigned long length : {46ul, 47ul, 48ul}) {
        std::string signature;
        // 46 is two 20-byte numbers plus 6 bytes of framing; 47 needs one top bit set and 48 needs
        // both.
        ASSERT_TRUE(DataSigner::SignFile(privateKey, file, &signature, &error, length)) << error;
        EXPECT_EQ(signature.size(), length);
        const DataSignatureRow row{"ui.gfs", static_cast<unsigned long>(signature.size()),
                                   reinterpret_cast<const unsigned char*>(signature.data())};
        checker.InitHashes({reinterpret_cast<const unsigned char*>(publicKey.data()),
                            static_cast<unsigned long>(publicKey.size()), &row, 1});
        EXPECT_TRUE(checker.VerifyFile(file)) << length;
    }
    std::string signature;
    // Ten bytes cannot hold even one of the two numbers, so signing has to give up with a failure.
    EXPECT_FALSE(DataSigner::SignFile(privateKey, file, &signature, &error, 10));
}

TEST(DataSigner, RefusesBadKeysAndMissingFiles) {
    TempDir dir;
    std::string out;
    std::string error;
    EXPECT_FALSE(DataSigner::PublicKey("not a key", &out, &error));
    EXPECT_FALSE(error.empty());
    std::string privateKey;
    ASSERT_TRUE(DataSigner::GenerateKey(20, 128, &privateKey, &error)) << error;
    EXPECT_FALSE(DataSigner::SignFile(privateKey, dir.file("none.gfs"), &out, &error));
}

TEST(DataSigner, SourceListsTheRowsInOrderWithTheirLengths) {
    // The middle row has no signature. It must still be listed, with length 0 and a null pointer,
    // and it uses up its index: the third row refers to kSignature2, not kSignature1.
    const std::vector<DataSigner::Row> rows = {
        {"ProgressionInit.txt", std::string(86, '\x01')},
        {"dev-retail.gfs", ""},
        {"ui.gfs", std::string(87, '\x02')},
    };
    const std::string source = DataSigner::SignatureSource("\x30\x01\xff", rows);
    const size_t first = source.find("{\"ProgressionInit.txt\", 86, kSignature0}");
    const size_t second = source.find("{\"dev-retail.gfs\", 0, nullptr}");
    const size_t third = source.find("{\"ui.gfs\", 87, kSignature2}");
    EXPECT_NE(first, std::string::npos) << source;
    // These comparisons also prove that the second row was found: npos is the largest size_t and
    // could not be less than third.
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    EXPECT_NE(third, std::string::npos);
    EXPECT_NE(source.find("0x30, 0x01, 0xff"), std::string::npos) << source;
    EXPECT_NE(source.find("const DataSignatures& BuiltInDataSignatures()"), std::string::npos);
}

TEST(DataSigner, CommandLineMakesAKeyAndTheSignatureSource) {
    TempDir dir;
    const std::string tool = std::string(VT_BINARY_DIR) + "/bin/datasign";
    const std::string key = dir.file("key.der");
    const std::string package = dir.write("ui.gfs", "ui package");
    const std::string source = dir.file("out.cpp");
    ASSERT_EQ(std::system((tool + " keygen --group 20 --modulus 128 '" + key + "'").c_str()), 0);
    const auto others = std::filesystem::perms::group_all | std::filesystem::perms::others_all;
    // The file holds the private key, so the tool must leave group and others no access to it.
    EXPECT_EQ(std::filesystem::status(key).permissions() & others, std::filesystem::perms::none);
    // "ui.gfs:47=" asks for a signature of exactly 47 bytes, while "ui-retail.gfs=" with no path
    // after it asks for a row without a signature.
    ASSERT_EQ(std::system((tool + " source '" + key + "' '" + source + "' ui.gfs:47='" + package +
                           "' ui-retail.gfs=")
                              .c_str()),
              0);
    const std::string text = dir.read("out.cpp");
    EXPECT_NE(text.find("{\"ui.gfs\", 47, kSignature0}"), std::string::npos) << text;
    EXPECT_NE(text.find("{\"ui-retail.gfs\", 0, nullptr}"), std::string::npos) << text;
    // Row names become string literals, so only plain file names are taken.
    const std::string bad = tool + " source '" + key + "' '" + source + "' 'a\"b=' 2> /dev/null";
    EXPECT_NE(std::system(bad.c_str()), 0);
    // keygen without an output path must report failure through its exit code.
    EXPECT_NE(std::system((tool + " keygen 2> /dev/null").c_str()), 0);
}

}  // namespace

// The seed the build signs and places beside the game verifies with the compiled-in key and
// unlocks the sample stage and every palette of both sample fighters; a changed copy is refused.
TEST(DataSigner, TheBuildsProgressionSeedVerifiesAndUnlocksTheSampleContent) {
    // The built-in set has to be installed first, because InitHashes without an argument works
    // from it. This is the global object, so the setting outlasts the test.
    thePermissionMgr.SetBuiltInSignatures(&BuiltInDataSignatures());
    thePermissionMgr.InitHashes();
    const std::string seed = std::string(VT_BINARY_DIR) + "/bin/ProgressionInit.txt";
    MapSeedStore store;
    ASSERT_TRUE(InitializeProgressionUnlocks(seed, &store));
    for (const char* key : {"Yard", "Brasca_Pal1", "Brasca_Pal2", "Brasca_Pal3", "Lioth_Pal1",
                            "Lioth_Pal2", "Lioth_Pal3"}) {
        EXPECT_EQ(store.values[key], "U") << key;
    }

    TempDir dir;
    std::ifstream in(seed, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // The copy keeps the seed's file name, so its signature row still applies and the added line
    // is what gets it refused.
    const std::string changed = dir.write("ProgressionInit.txt", text.str() + "Extra = U\n");
    MapSeedStore untouched;
    EXPECT_FALSE(InitializeProgressionUnlocks(changed, &untouched));
    // Refusal must come before any value is stored; a partly applied seed would show up here.
    EXPECT_TRUE(untouched.values.empty());
}
