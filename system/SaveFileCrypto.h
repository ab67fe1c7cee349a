#pragma once
// The encrypted save file: 16 random bytes of initialisation vector, then the SHA-256 digest of the
// plaintext followed by the plaintext, encrypted together as one AES counter-mode stream (counter
// block = the vector, incremented as a 16-byte little-endian number). A file is n + 48 bytes for an
// n-byte plaintext. The per-user overloads build the AES-256 key for one platform user: the 32-byte
// base key XORed byte for byte with SHA-256 of the user id's 8 bytes, least significant first.
// Failures print their reason on standard output; no key is ever printed.

#include <cstdint>

// Bytes an encrypted file adds to its plaintext.
constexpr int32_t kSaveCryptoOverheadBytes = 48;

// 0 and `*outputLength` = n + 48, or -1 (output too small for n + 48 bytes, generator, digest or
// cipher failure); the output is unusable after a failure.
int EncryptBuffer(const uint8_t* input, uint8_t* output, int32_t length, int32_t capacity,
                  int32_t* outputLength, const uint8_t* key, int32_t keyLength);
// 0 with the n - 48 plaintext bytes in `output`, or: -2 input shorter than 48 bytes or plaintext
// longer than `capacity`, -3 cipher registration, -4 counter start, -5 digest decryption, -6 body
// decryption, -7 counter end, -8 hashing, -9 digest mismatch (damaged file, other key or user).
int DecryptBuffer(const uint8_t* input, uint8_t* output, int32_t length, int32_t capacity,
                  const uint8_t* key, int32_t keyLength);

// The same with the key built for `userId` from a 32-byte base key; -1 when the key is not 32 bytes
// or the user id cannot be hashed.
int EncryptBuffer(const uint8_t* input, uint8_t* output, int32_t length, int32_t capacity,
                  int32_t* outputLength, const uint8_t* key, int32_t keyLength, uint64_t userId);
int DecryptBuffer(const uint8_t* input, uint8_t* output, int32_t length, int32_t capacity,
                  const uint8_t* key, int32_t keyLength, uint64_t userId);
