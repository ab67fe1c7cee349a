#pragma once
// A save file's bytes for one platform user, without the store around it: the table's flat form
// (STHelpers), encrypted with the per-user key built from the save base key (SaveFileCrypto).
// The base key is the setting VANTORELLE_SAVE_KEY (64 hex digits), read once per process; without
// it, or when it is malformed, the built-in default serves. Files written under one base key cannot
// be read under another. Every buffer is bounded by kSaveBufferBytes: longer files are refused.

#include <cstdint>
#include <cstdio>
#include <vector>

#include "system/STHelpers.h"

class SaveFileCodec final {
public:
    static constexpr int32_t kBaseKeyBytes = 32;

    // The process's base key (vantorelle_aes_save_key); never print or log it.
    static const uint8_t* BaseKey();
    // Parses a key setting of exactly 64 hex digits into `key`; false (key untouched) otherwise.
    static bool ParseKeySetting(const char* setting, uint8_t* key);

    // EncryptBuffer / DecryptBuffer with the base key for `userId`.
    static int EncryptSave(const uint8_t* input, uint8_t* output, int32_t length, int32_t capacity,
                           int32_t* outputLength, uint64_t userId);
    static int DecryptSave(const uint8_t* input, uint8_t* output, int32_t length, int32_t capacity,
                           uint64_t userId);

    // The whole file image of `table`: serialised and, when `encrypt`, encrypted for `userId`.
    // False when the table does not fit (more than 32720 serialised bytes encrypted, 32767 bare)
    // or encryption failed.
    static bool Encode(const SaveTable& table, bool encrypt, uint64_t userId,
                       std::vector<uint8_t>* file);

    // Merges the entries of a file image into `*table` (present keys keep their values). With
    // `encrypt` the image is decrypted for `userId` first and `*decryptResult` gets
    // DecryptBuffer's code (0 when not encrypted). False when decryption or the table failed.
    static bool Decode(const uint8_t* bytes, int32_t length, bool encrypt, uint64_t userId,
                       SaveTable* table, int* decryptResult);

    // Reads the whole of an open file from its start into `*bytes`; false (and empty) when it
    // cannot be measured or read, or is longer than kSaveBufferBytes. The file stays open.
    static bool ReadFile(std::FILE* file, std::vector<uint8_t>* bytes);
};
