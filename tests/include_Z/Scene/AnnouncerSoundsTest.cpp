/*
 * Checks which voice set is chosen from the options and the installed voices, and when an
 * announcer event is played. The two choice tests are tables in which each row fills a fresh
 * OptionsContainer and leaves an option unset where its column is null, so unset and set to some
 * other value are separate cases. The last test looks events up by name hash and sends a hash
 * through a float and back.
 */
#include "include_Z/Scene/AnnouncerSounds.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Sound/SoundTable.h"
#include "system/DJB2Hash.h"
#include "system/OptionsContainer.h"

TEST(AnnouncerSounds, AnnouncerSetFollowsTheOptionAndTheInstalledVoices) {
    struct Case {
        const char* option;  // null: no option
        bool japanese;
        int expected;
    };
    // An unset or unknown name falls back to the male set, the Japanese one where those voices are
    // installed. Case matters, so announcerfemale is an unknown name. A known name without JP is
    // followed even with the Japanese voices present.
    const Case cases[] = {
        {nullptr, false, AnnouncerSounds::kMale},
        {nullptr, true, AnnouncerSounds::kJapaneseMale},
        {"AnnouncerFemaleJP", true, AnnouncerSounds::kJapaneseFemale},
        {"AnnouncerDazedJP", true, AnnouncerSounds::kJapaneseDazed},
        {"AnnouncerMaleJP", true, AnnouncerSounds::kJapaneseMale},
        // Japanese names need the Japanese voices.
        {"AnnouncerFemaleJP", false, AnnouncerSounds::kMale},
        {"AnnouncerFemale", true, AnnouncerSounds::kFemale},
        {"AnnouncerDazed", false, AnnouncerSounds::kDazed},
        {"AnnouncerSoviet", false, AnnouncerSounds::kSoviet},
        {"AnnouncerMale", true, AnnouncerSounds::kMale},
        {"Someone", true, AnnouncerSounds::kJapaneseMale},
        {"announcerfemale", false, AnnouncerSounds::kMale},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option != nullptr ? c.option : "(none)") +
                     (c.japanese ? " with JP" : ""));
        OptionsContainer options;
        if (c.option != nullptr) {
            options.SetOptionString("OPT_STR_ANNOUNCER_VOICE", c.option);
        }
        EXPECT_EQ(AnnouncerSounds::WantedAnnouncerSet(&options, c.japanese), c.expected);
    }
}

TEST(AnnouncerSounds, VoiceSetOfASlot) {
    struct Case {
        // With the opponent option at Yes, 0x80, 0x81 and 0x82 give the sets 0, -1 and 1. With No
        // the value counts as no choice at all: 0x81 then gives 0 for a character without Japanese
        // voices, not the 1 that a local choice of 1 gives.
        int voiceChoice;
        const char* opponentOption;  // null: no option
        bool japaneseForCharacter;
        // Can turn the Japanese set down but not bring it in: Japanese without a pack for the
        // character still gives 0.
        const char* localOption;  // "OPT_STR_CHARVOICE_BRASCA_NONJP"; null: none
        int expected;
    };
    const Case cases[] = {
        // A replay's or peer's request counts only with the opponent-voice option on.
        {0x81, "Yes", false, nullptr, -1},
        {0x82, "Yes", false, nullptr, 1},
        {0x80, "Yes", true, nullptr, 0},
        {0x81, "No", true, "English", 0},
        {0x81, nullptr, true, nullptr, -1},
        {0x81, "No", false, nullptr, 0},
        // The alternate set chosen locally.
        {1, "Yes", true, nullptr, 1},
        {1, nullptr, false, nullptr, 1},
        // The default: Japanese where a Japanese pack has the character, unless the option
        // says otherwise.
        {0, nullptr, false, "Japanese", 0},
        {0, nullptr, true, nullptr, -1},
        {0, nullptr, true, "Japanese", -1},
        {0, nullptr, true, "English", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.voiceChoice << " " << c.japaneseForCharacter << " "
                                        << (c.opponentOption ? c.opponentOption : "-") << " "
                                        << (c.localOption ? c.localOption : "-"));
        OptionsContainer options;
        if (c.opponentOption != nullptr) {
            options.SetOptionString("OPT_STR_ONLINE_OPPONENT_VOICE_CHOICE", c.opponentOption);
        }
        if (c.localOption != nullptr) {
            // The option's name holds the character's name in capitals, although DesiredVoiceSet
            // is given Brasca.
            options.SetOptionString("OPT_STR_CHARVOICE_BRASCA_NONJP", c.localOption);
        }
        EXPECT_EQ(AnnouncerSounds::DesiredVoiceSet(static_cast<uint8_t>(c.voiceChoice), "Brasca",
                                                   &options, c.japaneseForCharacter),
                  c.expected);
    }
}

TEST(AnnouncerSounds, PlaysOnlyEventsTheTableHolds) {
    SoundTable table;
    // Indexing alone inserts an empty entry, and its presence is enough for Play to answer true.
    table.mSounds[DJB2Hash("Announcer")];
    EXPECT_TRUE(AnnouncerSounds::Play(&table, DJB2Hash("Announcer"), 3, 0.0f, 128));
    EXPECT_FALSE(AnnouncerSounds::Play(&table, DJB2Hash("MatchIntro"), 3, 0.0f, 128));
    EXPECT_FALSE(AnnouncerSounds::Play(nullptr, DJB2Hash("Announcer"), -1, 0.0f, 128));

    // A name hash travels as the bits of the sound-slot value.
    const uint32_t bits = DJB2Hash("MenuError");
    // The bits must be carried over unchanged. Converting the number would round it, as a float
    // holds 24 significant bits and a hash has 32.
    const float value = AnnouncerSounds::SlotValueFromBits(bits);
    uint32_t back = 0;
    std::memcpy(&back, &value, sizeof(back));
    EXPECT_EQ(back, bits);
}
