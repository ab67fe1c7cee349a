/*
 * Plays one event of a sound table as a screen sound, and turns option texts into announcer and
 * character voice sets. The methods keep no state of their own: each answers from its arguments,
 * apart from the channel that Play may draw from SoundEffect. Both voice-set methods look their
 * choice up in the options and settle on a default when the options are null or the entry is
 * missing.
 */
#include "include_Z/Scene/AnnouncerSounds.h"

#include <cctype>
#include <cstring>

#include "include_Z/Sound/SoundEffect.h"
#include "include_Z/Sound/SoundTable.h"
#include "system/OptionsContainer.h"

#include "morvane/poison_clock.h"

bool AnnouncerSounds::Play(const SoundTable* table, uint32_t eventHash, int channel,
                           float soundSlotValue, int pan) {
    if (table == nullptr) {
        return false;
    }
    const auto found = table->mSounds.find(eventHash);
    if (found == table->mSounds.end()) {
        return false;
    }
    SoundEffect::PlayParams params;
    params.isScreenSound = true;
    // Chosen after the lookup, so an event the table lacks uses up no channel.
    params.channel = channel < 0 ? SoundEffect::GetNextLocalChannel() : channel;
    params.isVO = false;
    params.voIndex = 0;
    params.volume = 255;
    params.pan = pan;
    params.soundSlotValue = soundSlotValue;
    params.sounds = &table->mSoundList;
    found->second.Play(&params);
    return true;
}

float AnnouncerSounds::SlotValueFromBits(uint32_t bits) {
    float value = 0.0f;
    static_assert(sizeof(value) == sizeof(bits), "a sound-slot value holds a 32-bit hash");
    // Copies the bit pattern unchanged: 0x3F800000 becomes 1.0f, where a numeric cast would give
    // 1065353216.0f.
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

int AnnouncerSounds::WantedAnnouncerSet(const OptionsContainer* options, bool japaneseVoicesExist) {
    int wanted = japaneseVoicesExist ? kJapaneseMale : kMale;
    std::string voice;
    if (options == nullptr || !options->GetOptionString("OPT_STR_ANNOUNCER_VOICE", &voice)) {
        return wanted;
    }
    if (japaneseVoicesExist) {
        if (voice == "AnnouncerMaleJP") {
            wanted = kJapaneseMale;
        } else if (voice == "AnnouncerFemaleJP") {
            wanted = kJapaneseFemale;
        } else if (voice == "AnnouncerDazedJP") {
            wanted = kJapaneseDazed;
        }
    }
    if (voice == "AnnouncerFemale") {
        wanted = kFemale;
    } else if (voice == "AnnouncerDazed") {
        wanted = kDazed;
    } else if (voice == "AnnouncerSoviet") {
        wanted = kSoviet;
    } else if (voice == "AnnouncerMale") {
        wanted = kMale;
    }
    return wanted;
}

int AnnouncerSounds::DesiredVoiceSet(uint8_t voiceChoice, const std::string& name,
                                     const OptionsContainer* options,
                                     bool japaneseVoiceForCharacter) {
    // Bit 7 makes this negative: 0x82 becomes -126, so a request that is not honoured fails the
    // test for the alternate voice and goes on to the local option.
    const int v = static_cast<int8_t>(voiceChoice);
    std::string text;
    const bool opponentChoice =
        options != nullptr &&
        options->GetOptionString("OPT_STR_ONLINE_OPPONENT_VOICE_CHOICE", &text) && text == "Yes";
    if (opponentChoice && (voiceChoice & 0x80) != 0) {
        const int request = voiceChoice & 0x7f;
        return request == 1 ? -1 : (request == 2 ? 1 : 0);
    }
    if (v > 0) {
        return 1;
    }
    if (!japaneseVoiceForCharacter) {
        return 0;
    }
    std::string key = "OPT_STR_CHARVOICE_" + name + "_NONJP";
    for (char& c : key) {
        // toupper is undefined for negative values, hence the unsigned cast. The name "Abc" gives
        // the key "OPT_STR_CHARVOICE_ABC_NONJP".
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (options == nullptr || !options->GetOptionString(key, &text) || text == "Japanese") {
        return -1;
    }
    return 0;
}
