/*
 * Checks the encrypted save format against an independent decoder and probes its limits. A file is
 * a 16-byte vector followed by the encrypted SHA-256 digest and table, which makes it 48 bytes
 * longer than the table. The Encrypt and Decrypt helpers wrap the buffer functions with a fixed
 * base key, while ReferenceDecrypt rebuilds the per-user key and counter stream from library
 * primitives. Comparing the two catches layout errors that a plain round trip would hide.
 */
#include "system/SaveFileCrypto.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include <tomcrypt.h>

#include "system/STHelpers.h"

namespace {

constexpr int32_t kCapacity = STHelpers::kSaveBufferBytes;

const std::array<uint8_t, 32> kBaseKey = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                          12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                                          23, 24, 25, 26, 27, 28, 29, 30, 31, 32};

// Encrypts into a buffer of full capacity, then trims it to the length that EncryptBuffer reports,
// so callers can rely on the vector's size as the file size.
std::vector<uint8_t> Encrypt(const std::vector<uint8_t>& plain, uint64_t userId) {
    std::vector<uint8_t> file(kCapacity);
    int32_t length = 0;
    EXPECT_EQ(EncryptBuffer(plain.data(), file.data(), static_cast<int32_t>(plain.size()),
                            kCapacity, &length, kBaseKey.data(), 32, userId),
              0);
    file.resize(static_cast<size_t>(length));
    return file;
}

int Decrypt(const std::vector<uint8_t>& file, uint64_t userId, std::vector<uint8_t>* plain) {
    plain->assign(kCapacity, 0);
    const int result = DecryptBuffer(file.data(), plain->data(), static_cast<int32_t>(file.size()),
                                     kCapacity, kBaseKey.data(), 32, userId);
    if (result == 0) {
        // DecryptBuffer reports no plaintext length, so it is derived from the file: 62 bytes less
        // 16 of vector and 32 of digest leave 14. After a failure the vector keeps its full
        // capacity.
        plain->resize(file.size() - 48);
    }
    return result;
}

std::array<uint8_t, 32> Sha256(const uint8_t* data, size_t size) {
    // find_hash looks only among registered hashes, so this must come first. Registering the same
    // descriptor again is harmless.
    register_hash(&sha256_desc);
    std::array<uint8_t, 32> digest{};
    // hash_memory takes the room available here and overwrites it with the digest size.
    unsigned long length = digest.size();
    hash_memory(find_hash("sha256"), data, size, digest.data(), &length);
    return digest;
}

// The file format written out from first principles: AES-256 of a little-endian block counter
// starting at the stored vector, XORed over digest and plaintext, with the per-user key.
std::vector<uint8_t> ReferenceDecrypt(const std::vector<uint8_t>& file, uint64_t userId) {
    uint8_t idBytes[8];
    for (int i = 0; i < 8; ++i) {
        // The id is hashed as eight bytes, lowest first, whatever the byte order of the host.
        idBytes[i] = static_cast<uint8_t>(userId >> (8 * i));
    }
    const std::array<uint8_t, 32> idDigest = Sha256(idBytes, 8);
    std::array<uint8_t, 32> key{};
    for (int i = 0; i < 32; ++i) {
        // The user's key is the base key XORed with the SHA-256 of the id, so a different id gives
        // a different key.
        key[i] = kBaseKey[i] ^ idDigest[i];
    }
    symmetric_key schedule;
    EXPECT_EQ(aes_setup(key.data(), 32, 0, &schedule), CRYPT_OK);
    std::array<uint8_t, 16> counter{};
    std::copy(file.begin(), file.begin() + 16, counter.begin());
    std::vector<uint8_t> plain;
    for (size_t offset = 16; offset < file.size(); offset += 16) {
        uint8_t stream[16];
        aes_ecb_encrypt(counter.data(), stream, &schedule);
        // The last block may be short. A 62-byte file has 46 bytes after the vector: two full
        // blocks and one of 14, where the rest of the stream is dropped.
        for (size_t i = 0; i < 16 && offset + i < file.size(); ++i) {
            plain.push_back(file[offset + i] ^ stream[i]);
        }
        for (uint8_t& byte : counter) {
            // Byte 0 is the lowest. A byte that wraps from 0xff to 0 carries into the next one,
            // and any other result ends the increment.
            if (++byte != 0) {
                break;
            }
        }
    }
    return plain;
}

// The leading little-endian length counts itself: 4 bytes, 6 for the key with its 0, and twice 2
// make 14.
const std::vector<uint8_t> kTable = {0x0e, 0, 0, 0, 'B', 'U', 'I', 'L', 'D', 0, 'x', 0, 'y', 0};

}  // namespace

TEST(SaveFileCrypto, EmptyTableMakesA52ByteFile) {
    const std::vector<uint8_t> empty = {4, 0, 0, 0};
    const std::vector<uint8_t> file = Encrypt(empty, 7);
    EXPECT_EQ(file.size(), 52u);
    std::vector<uint8_t> plain;
    ASSERT_EQ(Decrypt(file, 7, &plain), 0);
    EXPECT_EQ(plain, empty);
}

TEST(SaveFileCrypto, FileMatchesTheCounterModeLayout) {
    // Nonzero bytes in both halves of the id make the byte order and full width of the hashed id
    // matter.
    const uint64_t userId = 0x0110000100001234ull;
    const std::vector<uint8_t> file = Encrypt(kTable, userId);
    ASSERT_EQ(file.size(), kTable.size() + 48);
    const std::vector<uint8_t> plain = ReferenceDecrypt(file, userId);
    const std::array<uint8_t, 32> digest = Sha256(kTable.data(), kTable.size());
    // The decrypted stream begins with the digest of the table, and the table itself follows at
    // offset 32.
    EXPECT_TRUE(std::equal(digest.begin(), digest.end(), plain.begin()));
    EXPECT_TRUE(std::equal(kTable.begin(), kTable.end(), plain.begin() + 32));
}

TEST(SaveFileCrypto, CounterCarriesAcrossVectorBytes) {
    // A long plaintext runs the counter through many blocks; the reference increments byte-wise.
    std::vector<uint8_t> table(5000);
    for (size_t i = 0; i < table.size(); ++i) {
        table[i] = static_cast<uint8_t>(i * 7);
    }
    // Digest and table take 5032 bytes, or 315 blocks. That is more than 256, so the lowest
    // counter byte wraps at least once whatever vector was drawn.
    const std::vector<uint8_t> file = Encrypt(table, 3);
    const std::vector<uint8_t> plain = ReferenceDecrypt(file, 3);
    EXPECT_TRUE(std::equal(table.begin(), table.end(), plain.begin() + 32));
}

TEST(SaveFileCrypto, EachSaveDrawsAFreshVector) {
    const std::vector<uint8_t> first = Encrypt(kTable, 9);
    const std::vector<uint8_t> second = Encrypt(kTable, 9);
    // Table, key and user are equal, so only the vector can make the files differ.
    EXPECT_NE(first, second);
    std::vector<uint8_t> a;
    std::vector<uint8_t> b;
    ASSERT_EQ(Decrypt(first, 9, &a), 0);
    ASSERT_EQ(Decrypt(second, 9, &b), 0);
    EXPECT_EQ(a, b);
}

TEST(SaveFileCrypto, AnyChangedByteFailsTheDigest) {
    const std::vector<uint8_t> file = Encrypt(kTable, 11);
    for (size_t i = 0; i < file.size(); ++i) {
        std::vector<uint8_t> damaged = file;
        // The flip visits the vector, the digest and the table in turn. A changed vector alters
        // the starting counter and with it the decrypted bytes.
        damaged[i] ^= 0x01;
        std::vector<uint8_t> plain;
        EXPECT_EQ(Decrypt(damaged, 11, &plain), -9) << "byte " << i;
    }
}

TEST(SaveFileCrypto, AnotherUserOrKeyCannotRead) {
    const std::vector<uint8_t> file = Encrypt(kTable, 11);
    std::vector<uint8_t> plain;
    // A wrong id shows up only as a digest mismatch, so it gives the same -9 as a damaged file.
    EXPECT_EQ(Decrypt(file, 12, &plain), -9);
    EXPECT_EQ(Decrypt(file, 0, &plain), -9);

    std::array<uint8_t, 32> otherKey = kBaseKey;
    // One changed bit in the last byte shows that the key's end counts too.
    otherKey[31] ^= 0x80;
    plain.assign(kCapacity, 0);
    EXPECT_EQ(DecryptBuffer(file.data(), plain.data(), static_cast<int32_t>(file.size()), kCapacity,
                            otherKey.data(), 32, 11),
              -9);
}

TEST(SaveFileCrypto, SizeLimits) {
    std::vector<uint8_t> output(kCapacity);
    int32_t length = 0;
    const std::vector<uint8_t> largest(32720, 'a');
    EXPECT_EQ(EncryptBuffer(largest.data(), output.data(), 32720, kCapacity, &length,
                            kBaseKey.data(), 32, 1),
              0);
    EXPECT_EQ(length, 32768);
    const std::vector<uint8_t> tooLarge(32721, 'a');
    EXPECT_EQ(EncryptBuffer(tooLarge.data(), output.data(), 32721, kCapacity, &length,
                            kBaseKey.data(), 32, 1),
              -1);
}

TEST(SaveFileCrypto, RefusesUnusableLengthsAndKeys) {
    const std::vector<uint8_t> file = Encrypt(kTable, 5);
    std::vector<uint8_t> plain(kCapacity);
    // 47 bytes cannot hold even the 48 of vector and digest.
    EXPECT_EQ(DecryptBuffer(file.data(), plain.data(), 47, kCapacity, kBaseKey.data(), 32, 5), -2);
    // The plaintext would not fit the caller's buffer.
    EXPECT_EQ(DecryptBuffer(file.data(), plain.data(), static_cast<int32_t>(file.size()),
                            static_cast<int32_t>(kTable.size()) - 1, kBaseKey.data(), 32, 5),
              -2);
    // AES itself accepts 16-byte keys, but this format takes only 32.
    EXPECT_EQ(DecryptBuffer(file.data(), plain.data(), static_cast<int32_t>(file.size()), kCapacity,
                            kBaseKey.data(), 16, 5),
              -1);
    int32_t length = 0;
    EXPECT_EQ(
        EncryptBuffer(kTable.data(), plain.data(), 14, kCapacity, &length, kBaseKey.data(), 31, 5),
        -1);
}
