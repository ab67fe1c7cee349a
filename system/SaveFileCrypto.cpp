/*
 * Encrypts and decrypts a save image in memory, keeping the digest inside the encrypted stream so
 * that decryption can tell a good file from a damaged one or a wrong key. The per-user overloads
 * go through WithUserKey, which builds a temporary key and hands it to the raw-key overloads,
 * where the cipher work happens. Both directions run one counter stream in the same order, digest
 * first and then body, so a change to one needs the matching change in the other.
 */
#include "system/SaveFileCrypto.h"

#include <array>
#include <cstdio>
#include <cstring>

#include <tomcrypt.h>

#include "system/FortunaPrng.h"

namespace {

constexpr int32_t kIvBytes = 16;
constexpr int32_t kDigestBytes = 32;
constexpr int32_t kKeyBytes = 32;

// Counter mode 0: the whole 16-byte block is the counter, incremented little-endian.
constexpr int kCounterMode = CTR_COUNTER_LITTLE_ENDIAN;

// The per-user key; wiped when it goes out of scope so it never outlives the call.
class UserKey final {
public:
    UserKey() = default;
    ~UserKey() { zeromem(mBytes.data(), mBytes.size()); }
    UserKey(const UserKey&) = delete;
    UserKey& operator=(const UserKey&) = delete;

    bool Build(const uint8_t* baseKey, uint64_t userId) {
        // Registering a descriptor LibTomCrypt already has returns its existing slot, so repeating
        // this on every call uses up no table space.
        const int sha = register_hash(&sha256_desc);
        if (sha == -1) {
            return false;
        }
        uint8_t idBytes[8];
        // Shifting fixes the byte order whatever the host's: user id 0x0102 hashes the bytes 02 01
        // 00 00 00 00 00 00. Another order would give another key and leave existing files
        // unreadable.
        for (int i = 0; i < 8; ++i) {
            idBytes[i] = static_cast<uint8_t>(userId >> (8 * i));
        }
        std::array<uint8_t, kDigestBytes> digest{};
        unsigned long digestLength = digest.size();
        if (hash_memory(sha, idBytes, sizeof idBytes, digest.data(), &digestLength) != CRYPT_OK) {
            return false;
        }
        for (int i = 0; i < kKeyBytes; ++i) {
            mBytes[i] = baseKey[i] ^ digest[i];
        }
        return true;
    }
    const uint8_t* data() const { return mBytes.data(); }

private:
    std::array<uint8_t, kKeyBytes> mBytes{};
};

int RegisterSha256() {
    const int sha = register_hash(&sha256_desc);
    if (sha == -1) {
        std::puts("Error registering SHA256.");
    }
    // After a failed registration the lookup gives -1, which hash_memory rejects, so the failure
    // reaches the caller as false from Sha256.
    return find_hash("sha256");
}

bool Sha256(const uint8_t* data, int32_t length, uint8_t* digest) {
    unsigned long digestLength = kDigestBytes;
    return hash_memory(RegisterSha256(), data, static_cast<unsigned long>(length), digest,
                       &digestLength) == CRYPT_OK;
}

}  // namespace

int EncryptBuffer(const uint8_t* input, uint8_t* output, int32_t length, int32_t capacity,
                  int32_t* outputLength, const uint8_t* key, int32_t keyLength) {
    // Refuses unless length + 48 fits: for length 100, capacity 147 is refused (100 + 47 >= 147)
    // and 148 passes. The sum is 64-bit so that a length near the int32_t limit cannot wrap.
    if (length < 0 || int64_t{length} + (kSaveCryptoOverheadBytes - 1) >= capacity) {
        std::puts("Destination buffer too small :(");
        return -1;
    }
    if (register_cipher(&aes_desc) == -1) {
        std::puts("Error registering cipher...");
        return -1;
    }
    FortunaPrng prng;
    if (prng.InitializePRNG() != 0) {
        std::puts("Failed to init PRNG in EncryptBuffer...");
        return -1;
    }
    // The vector goes straight into the first 16 output bytes, where ctr_start reads it below. It
    // must be fresh for each call, because a repeated vector under the same key repeats the
    // keystream. It is written before the input is hashed, so input and output must not overlap.
    if (!prng.Read(output, kIvBytes)) {
        std::puts("Failed to init PRNG in EncryptBuffer...");
        return -1;
    }
    std::array<uint8_t, kDigestBytes> digest{};
    if (!Sha256(input, length, digest.data())) {
        std::puts("Couldn't generate a message hash...");
        return -1;
    }
    symmetric_CTR ctr;
    int err = ctr_start(find_cipher("aes"), output, key, keyLength, 0, kCounterMode, &ctr);
    if (err != CRYPT_OK) {
        std::printf("ctr_start error: %s...\n", error_to_string(err));
        return -1;
    }
    // The 32 digest bytes use up exactly two AES blocks, so the body starts on the third block of
    // the same stream. Restarting the counter between the two calls would break the format.
    err = ctr_encrypt(digest.data(), output + kIvBytes, kDigestBytes, &ctr);
    if (err == CRYPT_OK) {
        err = ctr_encrypt(input, output + kSaveCryptoOverheadBytes,
                          static_cast<unsigned long>(length), &ctr);
    }
    if (err != CRYPT_OK) {
        std::printf("ctr_encrypt error: %s...\n", error_to_string(err));
        ctr_done(&ctr);
        return -1;
    }
    err = ctr_done(&ctr);
    if (err != CRYPT_OK) {
        std::printf("ctr_done error: %s...\n", error_to_string(err));
        return -1;
    }
    *outputLength = length + kSaveCryptoOverheadBytes;
    return 0;
}

int DecryptBuffer(const uint8_t* input, uint8_t* output, int32_t length, int32_t capacity,
                  const uint8_t* key, int32_t keyLength) {
    // The first test keeps the subtraction from going negative. A length of exactly 48 passes and
    // means an empty plaintext.
    if (length < kSaveCryptoOverheadBytes || length - kSaveCryptoOverheadBytes > capacity) {
        return -2;
    }
    if (register_cipher(&aes_desc) == -1) {
        std::puts("Error registering cipher...");
        return -3;
    }
    symmetric_CTR ctr;
    int err = ctr_start(find_cipher("aes"), input, key, keyLength, 0, kCounterMode, &ctr);
    if (err != CRYPT_OK) {
        std::printf("ctr_start error: %s...\n", error_to_string(err));
        return -4;
    }
    std::array<uint8_t, kDigestBytes> stored{};
    err = ctr_decrypt(input + kIvBytes, stored.data(), kDigestBytes, &ctr);
    if (err != CRYPT_OK) {
        std::printf("ctr_encrypt error: %s...\n", error_to_string(err));
        ctr_done(&ctr);
        return -5;
    }
    const int32_t plainLength = length - kSaveCryptoOverheadBytes;
    // The plaintext lands in the output before its digest is checked, so the caller must ignore
    // the buffer unless the result is 0.
    err = ctr_decrypt(input + kSaveCryptoOverheadBytes, output,
                      static_cast<unsigned long>(plainLength), &ctr);
    if (err != CRYPT_OK) {
        std::printf("ctr_encrypt error: %s...\n", error_to_string(err));
        ctr_done(&ctr);
        return -6;
    }
    err = ctr_done(&ctr);
    if (err != CRYPT_OK) {
        std::printf("ctr_done error: %s...\n", error_to_string(err));
        return -7;
    }
    std::array<uint8_t, kDigestBytes> computed{};
    if (!Sha256(output, plainLength, computed.data())) {
        std::puts("Couldn't generate a message hash...");
        return -8;
    }
    if (std::memcmp(computed.data(), stored.data(), kDigestBytes) != 0) {
        std::puts("Hash check failed!");
        return -9;
    }
    return 0;
}

namespace {

// Runs `transform` with the key built for `userId`; -1 when it cannot be built.
template <class Transform>
int WithUserKey(const uint8_t* key, int32_t keyLength, uint64_t userId, Transform transform) {
    // The key lives only until the transform returns, so the transform must not keep the pointer.
    // The length is tested before Build, which reads 32 bytes of the base key unconditionally.
    UserKey userKey;
    if (keyLength != kKeyBytes || !userKey.Build(key, userId)) {
        return -1;
    }
    return transform(userKey.data());
}

}  // namespace

int EncryptBuffer(const uint8_t* input, uint8_t* output, int32_t length, int32_t capacity,
                  int32_t* outputLength, const uint8_t* key, int32_t keyLength, uint64_t userId) {
    return WithUserKey(key, keyLength, userId, [&](const uint8_t* userKey) {
        // Seven arguments select the raw-key overload, so this does not call itself.
        return EncryptBuffer(input, output, length, capacity, outputLength, userKey, kKeyBytes);
    });
}

int DecryptBuffer(const uint8_t* input, uint8_t* output, int32_t length, int32_t capacity,
                  const uint8_t* key, int32_t keyLength, uint64_t userId) {
    return WithUserKey(key, keyLength, userId, [&](const uint8_t* userKey) {
        // The raw-key overload returns 0 or -2 to -9, so -1 from decryption always means that the
        // user key could not be built.
        return DecryptBuffer(input, output, length, capacity, userKey, kKeyBytes);
    });
}
