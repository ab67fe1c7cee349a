/*
 * Turns a save table into the bytes of a save file and back. Encode serialises the table into a
 * fixed-size buffer and then encrypts it when asked; Decode undoes those steps in reverse order on
 * bytes such as ReadFile collects. Both directions pass the same process-wide base key and a user
 * id to the cipher, so the two must match between writing and reading.
 */
#include "system/SaveFileCodec.h"

#include <array>
#include <cstdlib>

#include "system/HexUtil.h"
#include "system/SaveFileCrypto.h"

namespace {

// The default base key, used when VANTORELLE_SAVE_KEY is not set. Changing it makes every save
// file written before unreadable.
constexpr std::array<uint8_t, SaveFileCodec::kBaseKeyBytes> kDefaultSaveKey = {
    0x5e, 0x13, 0xa7, 0x2c, 0x91, 0x48, 0xd0, 0x6b, 0x3f, 0xe2, 0x84, 0x19, 0xc6, 0x7d, 0x0a, 0xb5,
    0x27, 0x9c, 0x63, 0xf1, 0x4e, 0xb8, 0x05, 0xda, 0x72, 0x3b, 0xcf, 0x96, 0x1d, 0x60, 0xe9, 0x84};

std::array<uint8_t, SaveFileCodec::kBaseKeyBytes> LoadBaseKey() {
    std::array<uint8_t, SaveFileCodec::kBaseKeyBytes> key = kDefaultSaveKey;
    const char* setting = std::getenv("VANTORELLE_SAVE_KEY");
    if (setting == nullptr || *setting == '\0') {
        return key;
    }
    // A malformed setting leaves the key untouched, so the default copied above is what gets
    // returned.
    if (!SaveFileCodec::ParseKeySetting(setting, key.data())) {
        std::fprintf(stderr,
                     "SaveFileCodec: VANTORELLE_SAVE_KEY is not 64 hex digits; using the built-in "
                     "save key\n");
    }
    return key;
}

}  // namespace

const uint8_t* SaveFileCodec::BaseKey() {
    // The environment is read once, on the first call; changing the variable later has no effect
    // in this process.
    static const std::array<uint8_t, kBaseKeyBytes> vantorelle_aes_save_key = LoadBaseKey();
    return vantorelle_aes_save_key.data();
}

bool SaveFileCodec::ParseKeySetting(const char* setting, uint8_t* key) {
    // Checked before converting, so a bad setting cannot leave a half-written key.
    if (!HexUtil::IsHexText(setting, 2 * kBaseKeyBytes)) {
        return false;
    }
    HexUtil::HexStrToBin(setting, key, kBaseKeyBytes);
    return true;
}

int SaveFileCodec::EncryptSave(const uint8_t* input, uint8_t* output, int32_t length,
                               int32_t capacity, int32_t* outputLength, uint64_t userId) {
    return EncryptBuffer(input, output, length, capacity, outputLength, BaseKey(), kBaseKeyBytes,
                         userId);
}

int SaveFileCodec::DecryptSave(const uint8_t* input, uint8_t* output, int32_t length,
                               int32_t capacity, uint64_t userId) {
    return DecryptBuffer(input, output, length, capacity, BaseKey(), kBaseKeyBytes, userId);
}

bool SaveFileCodec::Encode(const SaveTable& table, bool encrypt, uint64_t userId,
                           std::vector<uint8_t>* file) {
    std::vector<uint8_t> plain(STHelpers::kSaveBufferBytes);
    int32_t plainLength = 0;
    file->clear();
    if (!STHelpers::Serialize(table, plain.data(), STHelpers::kSaveBufferBytes, &plainLength)) {
        return false;
    }
    if (!encrypt) {
        file->assign(plain.begin(), plain.begin() + plainLength);
        return true;
    }
    // Encryption adds kSaveCryptoOverheadBytes, so the output gets the full buffer first and is
    // cut to its real length afterwards.
    file->resize(STHelpers::kSaveBufferBytes);
    int32_t fileLength = 0;
    if (EncryptSave(plain.data(), file->data(), plainLength, STHelpers::kSaveBufferBytes,
                    &fileLength, userId) != 0) {
        file->clear();
        return false;
    }
    file->resize(static_cast<size_t>(fileLength));
    return true;
}

bool SaveFileCodec::Decode(const uint8_t* bytes, int32_t length, bool encrypt, uint64_t userId,
                           SaveTable* table, int* decryptResult) {
    *decryptResult = 0;
    // With encryption off the result code stays 0 even on failure, so callers must go by the
    // return value.
    if (length < 0 || length > STHelpers::kSaveBufferBytes) {
        *decryptResult = encrypt ? -2 : 0;
        return false;
    }
    if (!encrypt) {
        return STHelpers::DeSerialize(table, bytes, length);
    }
    std::vector<uint8_t> plain(STHelpers::kSaveBufferBytes);
    *decryptResult = DecryptSave(bytes, plain.data(), length, STHelpers::kSaveBufferBytes, userId);
    if (*decryptResult != 0) {
        return false;
    }
    // Only the bytes before the overhead are parsed; the rest of the buffer is not save text.
    return STHelpers::DeSerialize(table, plain.data(), length - kSaveCryptoOverheadBytes);
}

bool SaveFileCodec::ReadFile(std::FILE* file, std::vector<uint8_t>* bytes) {
    bytes->clear();
    if (std::fseek(file, 0, SEEK_END) != 0) {
        return false;
    }
    const long size = std::ftell(file);
    // A file of exactly kSaveBufferBytes passes; one byte more is refused before anything is read.
    if (size < 0 || size > STHelpers::kSaveBufferBytes || std::fseek(file, 0, SEEK_SET) != 0) {
        return false;
    }
    bytes->resize(static_cast<size_t>(size));
    // An empty file succeeds with no bytes, while a short read discards the partial content.
    if (size > 0 && std::fread(bytes->data(), 1, bytes->size(), file) != bytes->size()) {
        bytes->clear();
        return false;
    }
    return true;
}
