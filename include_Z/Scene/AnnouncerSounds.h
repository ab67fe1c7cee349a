#pragma once
// The rules behind the announcer's calls and the menu sounds, which live in the hit-spark
// definition's sound table rather than a character's: playing one of its events as a screen
// sound, which announcer voice set the options ask for, and which voice set (Japanese, English or
// alternate) a team slot's character speaks with. The scene's operations apply them to its own
// data. Main thread only.

#include <cstdint>
#include <string>

class OptionsContainer;
class SoundTable;

class AnnouncerSounds final {
public:
    // Announcer voice sets: the Japanese ones are negative.
    static constexpr int kJapaneseDazed = -3;
    static constexpr int kJapaneseFemale = -2;
    static constexpr int kJapaneseMale = -1;
    static constexpr int kMale = 0;
    static constexpr int kSoviet = 1;
    static constexpr int kDazed = 2;
    static constexpr int kFemale = 3;

    // Plays event `eventHash` of `table` on local channel `channel` (-1: the next local channel)
    // as a screen sound at full volume. False, with nothing played and no channel taken, when
    // the table is null or lacks the event.
    static bool Play(const SoundTable* table, uint32_t eventHash, int channel, float soundSlotValue,
                     int pan);
    // The 32 bits of a name hash as the sound-slot value the table's conditions compare.
    static float SlotValueFromBits(uint32_t bits);

    // The announcer set the option "OPT_STR_ANNOUNCER_VOICE" asks for; the Japanese names count
    // only when the Japanese voices are installed, any other text keeps the default.
    static int WantedAnnouncerSet(const OptionsContainer* options, bool japaneseVoicesExist);

    // The voice set of a slot whose voice choice is `voiceChoice` and whose character's display
    // name is `name`: -1 Japanese, 0 English, 1 alternate. A peer's or replay's request (bit 7)
    // is honoured only when the opponent-voice option is "Yes"; otherwise the local per-character
    // option decides.
    static int DesiredVoiceSet(uint8_t voiceChoice, const std::string& name,
                               const OptionsContainer* options, bool japaneseVoiceForCharacter);
};
