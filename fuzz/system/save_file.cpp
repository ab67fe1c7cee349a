// Save-file decoding with a fixed user id: the bytes as a bare table, as an encrypted file, and
// (so the table parser behind the digest check gets fuzzed too) encrypted by the codec first;
// then the table's option entries loaded into the options store. The documented result is a
// false return; whatever parses must survive a round trip through the writer unchanged.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "system/GameStateVideo.h"
#include "system/OptionsContainer.h"
#include "system/STHelpers.h"
#include "system/SaveFileCodec.h"

namespace {

constexpr uint64_t kUserId = fuzz::kSaveUserId;

// A table that parsed must come back the same from its own flat form.
void CheckRoundTrip(const SaveTable& table) {
    std::vector<uint8_t> plain;
    if (!SaveFileCodec::Encode(table, false, kUserId, &plain)) {
        return;  // too large for one save buffer
    }
    SaveTable again;
    int decryptResult = -1;
    FUZZ_CHECK(SaveFileCodec::Decode(plain.data(), static_cast<int32_t>(plain.size()), false,
                                     kUserId, &again, &decryptResult));
    FUZZ_CHECK(decryptResult == 0);
    FUZZ_CHECK(again == table);
}

// The options menu loads its entries from the table; what it saves must load back the same.
void CheckOptions(const SaveTable& table) {
    OptionsContainer loaded;
    for (const auto& [key, value] : table) {
        loaded.ApplySavedValue(key, value);
        // The video options keep the resolution as text.
        float width = 0.0f;
        float height = 0.0f;
        if (GameState::ParseResolutionString(value, width, height)) {
            FUZZ_CHECK(width >= 1.0f && height >= 1.0f);
        }
    }
    SaveTable saved;
    loaded.ForEachSavedValue(
        [&saved](const std::string& key, const std::string& value) { saved[key] = value; });
    OptionsContainer again;
    again.ResetOptions();
    for (const auto& [key, value] : saved) {
        if (key.compare(0, 3, "OPT") == 0) {
            FUZZ_CHECK(again.ApplySavedValue(key, value));
        }
    }
    for (const auto& [key, entry] : loaded.Entries()) {
        if (!entry.save || key.compare(0, 3, "OPT") != 0) {
            continue;
        }
        const auto found = again.Entries().find(key);
        FUZZ_CHECK(found != again.Entries().end());
        FUZZ_CHECK(found->second.type == entry.type && found->second.number == entry.number &&
                   found->second.text == entry.text);
        FUZZ_CHECK(entry.text.size() <= OptionsContainer::kMaxTextBytes);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > static_cast<size_t>(STHelpers::kSaveBufferBytes) + 64) {
        return 0;
    }
    const int32_t length = static_cast<int32_t>(size);

    SaveTable bare;
    if (STHelpers::DeSerialize(&bare, data, length)) {
        CheckRoundTrip(bare);
    }
    CheckOptions(bare);

    SaveTable decoded;
    int decryptResult = 0;
    const bool decodedOk =
        SaveFileCodec::Decode(data, length, true, kUserId, &decoded, &decryptResult);
    FUZZ_CHECK(!decodedOk || decryptResult == 0);

    // The save key setting is outside text too.
    const std::string setting(reinterpret_cast<const char*>(data), size);
    uint8_t key[SaveFileCodec::kBaseKeyBytes] = {};
    if (SaveFileCodec::ParseKeySetting(setting.c_str(), key)) {
        FUZZ_CHECK(setting.size() >= 2 * SaveFileCodec::kBaseKeyBytes);
    }

    std::vector<uint8_t> plain(STHelpers::kSaveBufferBytes);
    SaveFileCodec::DecryptSave(data, plain.data(), length, STHelpers::kSaveBufferBytes, kUserId);

    // The input as plaintext of an encrypted file: it must decrypt to the same table.
    if (size % 4 == 0 && size + 48 < static_cast<size_t>(STHelpers::kSaveBufferBytes)) {
        std::vector<uint8_t> file(STHelpers::kSaveBufferBytes);
        int32_t fileLength = 0;
        FUZZ_CHECK(SaveFileCodec::EncryptSave(data, file.data(), length,
                                              STHelpers::kSaveBufferBytes, &fileLength,
                                              kUserId) == 0);
        SaveTable fromFile;
        SaveTable direct;
        const bool directOk = STHelpers::DeSerialize(&direct, data, length);
        FUZZ_CHECK(SaveFileCodec::Decode(file.data(), fileLength, true, kUserId, &fromFile,
                                         &decryptResult) == directOk);
        FUZZ_CHECK(decryptResult == 0);
        FUZZ_CHECK(fromFile == direct);
    }
    return 0;
}
