/*
 * Checks LobbyOptionSlots, which turns option kinds and values into label texts and messages to
 * the lobby and the main menu. It reaches the screen only through its Port, here a Recorder that
 * keeps the last text of a label and a list of the messages in order. The tests call TextSet,
 * Direction, OpenCreate or OpenWait and compare both records. Because the slots object remembers
 * the training type, the private count and the hand-off, the order of calls within a test matters,
 * and the messages are cleared between steps.
 */
#include "ui/views/LobbyOptionSlots.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "system/OptionsContainer.h"

namespace {

// Records what the screen would show and send. Labels exist for the slots in `present`.
class Recorder final : public LobbyOptionSlots::Port {
public:
    // The "-" marks a label nothing has written to yet, which keeps it apart from one cleared to
    // "". A slot left out of the list has no label at all. SlotLabel counts one higher than the
    // slot, so slot 2 is "LSlot3Desc".
    explicit Recorder(std::vector<int> present = {0, 1, 2, 3, 4, 5, 6}) {
        for (int slot : present) {
            labels[LobbyOptionSlots::SlotLabel(slot)] = "-";
        }
    }
    bool HasLabel(const std::string& name) const override { return labels.count(name) != 0; }
    void SetLabelKey(const std::string& name, const std::string& key) override {
        labels[name] = key;
    }
    void SetLabelFormatted(const std::string& name, const std::string& formatKey,
                           int32_t number) override {
        // The number is kept beside the key instead of being put in its place, so a test sees
        // both: "{1} PLAYERS|2".
        labels[name] = formatKey + "|" + std::to_string(number);
    }
    void SendToLobby(int32_t kind, int32_t value, bool every) override {
        // The prefix records the flag, so a message for every receiver cannot pass for one sent to
        // the first.
        sent.push_back((every ? "all " : "first ") + std::to_string(kind) + " " +
                       std::to_string(value));
    }
    // Menu messages and unselects share the list with lobby messages, so a test can check the
    // order between them.
    void SendToMainMenu(const std::string& text) override { sent.push_back("menu " + text); }
    void Unselect() override { sent.push_back("unselect"); }

    // Reading a missing name with [] adds it with an empty text, and HasLabel would then find it.
    std::map<std::string, std::string> labels;
    std::vector<std::string> sent;
};

}  // namespace

TEST(LobbyOptionSlots, ValueKindsShowTheirTextsAndTellTheLobby) {
    // Shown numbers are often shifted from the value: region 3 reads "Region_4" and size 0 reads 2
    // players, while a private count is shown as it is.
    const struct {
        int32_t kind;
        int32_t value;
        const char* label;  // what "LSlot3Desc" (slot 2) shows
    } cases[] = {
        {2, 0, "LobbyName1"},
        {16, 3, "Region_4"},
        {17, 0, "{1} PLAYERS|2"},
        {18, 1, "{1} PRIVATE SLOT|1"},  // singular for one
        {18, 0, "{1} PRIVATE SLOTS|0"},
        {18, 3, "{1} PRIVATE SLOTS|3"},
        {19, 2, "Option3-2"},
        {20, 1, "NewType2"},
        {16, -1, ""},  // -1 clears and tells nobody
        {5, 7, "-"},   // a kind without a label text leaves the label
    };
    for (const auto& c : cases) {
        Recorder port;
        // The slots object works through this pointer, so the port is declared first and outlives
        // it.
        LobbyOptionSlots slots(&port);
        slots.TextSet(c.kind, c.value, 2, true);
        EXPECT_EQ(port.labels["LSlot3Desc"], c.label) << c.kind << " " << c.value;
        // With true as the last argument the value is sent twice, once under its own kind and once
        // under kind 22. Kind 5 is sent as well, though it has no label text. The call further
        // down with false sends only the first of the two.
        const std::vector<std::string> told =
            c.value == -1 ? std::vector<std::string>{}
                          : std::vector<std::string>{
                                "all " + std::to_string(c.kind) + " " + std::to_string(c.value),
                                "all 22 " + std::to_string(c.value)};
        EXPECT_EQ(port.sent, told) << c.kind << " " << c.value;
    }
    // Without the label the lobby screen is told all the same.
    Recorder bare(std::vector<int>{});
    LobbyOptionSlots slots(&bare);
    slots.TextSet(16, 1, 2, false);
    EXPECT_EQ(bare.sent, std::vector<std::string>{"all 16 1"});
}

TEST(LobbyOptionSlots, TrainingTypeForcesSizeTwoAndAtMostTwoPrivateSlots) {
    Recorder port;
    LobbyOptionSlots slots(&port);
    // Four private slots are set first so that the training type has something to lower. That call
    // sends messages of its own, hence the clear below.
    slots.TextSet(18, 4, 4, false);
    ASSERT_EQ(slots.PrivateSlots(), 4);
    port.sent.clear();
    slots.TextSet(LobbyOptionSlots::kKindType, LobbyOptionSlots::kTrainingType, 5, false);
    EXPECT_TRUE(slots.TrainingLobby());
    EXPECT_EQ(slots.PrivateSlots(), 2);
    EXPECT_EQ(port.labels["LSlot6Desc"], "NewType3");
    // The size shows 2 (value 0 + 2); the lowered private count beside its own row.
    EXPECT_EQ(port.labels["LSlot4Desc"], "{1} PLAYERS|2");
    EXPECT_EQ(port.labels["LSlot5Desc"], "{1} PRIVATE SLOTS|2");
    // The order is part of the check: the type goes to the first receiver, then the forced size
    // and private count go out, and the type goes to all last. Size value 0 stands for two
    // players.
    EXPECT_EQ(port.sent,
              (std::vector<std::string>{"first 20 2", "all 17 0", "all 18 2", "all 20 2"}));
    // Choosing it again changes nothing more; another type ends the training lobby.
    port.sent.clear();
    // The lobby is already a training lobby, so only the two type messages go out, without size or
    // private count.
    slots.TextSet(LobbyOptionSlots::kKindType, 2, 5, false);
    EXPECT_EQ(port.sent, (std::vector<std::string>{"first 20 2", "all 20 2"}));
    slots.TextSet(LobbyOptionSlots::kKindType, 0, 5, false);
    EXPECT_FALSE(slots.TrainingLobby());
    // A private count of 2 or less stays as it is.
    Recorder low;
    LobbyOptionSlots few(&low);
    // One private slot is below the limit of two, so the training type must not raise it.
    few.TextSet(18, 1, 4, false);
    few.TextSet(LobbyOptionSlots::kKindType, 2, 5, false);
    EXPECT_EQ(few.PrivateSlots(), 1);
    EXPECT_EQ(low.labels["LSlot5Desc"], "{1} PRIVATE SLOT|1");
}

TEST(LobbyOptionSlots, FirstRightPressHandsTheMenuToTheLobby) {
    Recorder port;
    LobbyOptionSlots slots(&port);
    // Before the hand-off the other directions and accept stay with the menu.
    for (int32_t d : {LobbyOptionSlots::kUp, LobbyOptionSlots::kDown, LobbyOptionSlots::kLeft,
                      LobbyOptionSlots::kAccept}) {
        // A false result leaves the press to the menu, and nothing may be sent for it.
        EXPECT_FALSE(slots.Direction(d)) << d;
    }
    EXPECT_TRUE(port.sent.empty());
    EXPECT_TRUE(slots.Direction(LobbyOptionSlots::kRight));
    // The first right press informs the main menu, drops the selection and then still passes
    // itself on as code 12 under kind 9.
    EXPECT_EQ(port.sent,
              (std::vector<std::string>{"menu ChallengeOrSpec", "unselect", "first 9 12"}));
    port.sent.clear();
    EXPECT_TRUE(slots.Direction(LobbyOptionSlots::kDown));
    EXPECT_TRUE(slots.Direction(LobbyOptionSlots::kRight));  // no second hand-off
    // After the hand-off a press is only passed on: down as 14, right as 12, with no menu message
    // or unselect.
    EXPECT_EQ(port.sent, (std::vector<std::string>{"first 9 14", "first 9 12"}));
    // Reselecting gives the menu back its keys, so up is refused again as at the start.
    slots.Reselected();
    EXPECT_FALSE(slots.HandOff());
    EXPECT_FALSE(slots.Direction(LobbyOptionSlots::kUp));
}

TEST(LobbyOptionSlots, OpeningScreensAndPickerSelections) {
    OptionsContainer options;
    Recorder port;
    LobbyOptionSlots slots(&port);
    // Absent values read as 0: region 1, size 2, no private slots, type 1.
    slots.OpenCreate(options);
    EXPECT_EQ(port.labels["LSlot3Desc"], "Region_1");
    EXPECT_EQ(port.labels["LSlot4Desc"], "{1} PLAYERS|2");
    EXPECT_EQ(port.labels["LSlot5Desc"], "{1} PRIVATE SLOTS|0");
    EXPECT_EQ(port.labels["LSlot6Desc"], "NewType1");
    options.SetOptionInt("OPT_INT_LOBBY_OPTION_REGION", 2);
    options.SetOptionInt("OPT_INT_LOBBY_OPTION_SIZE", 6);
    options.SetOptionInt("OPT_INT_LOBBY_OPTION_PRIVATE_SIZE", 1);
    // The type is stored one higher than its value, so 3 means value 2 and shows "NewType3". The
    // region is stored as the value itself, so 2 shows "Region_3".
    options.SetOptionInt("OPT_INT_LOBBY_OPTION_TYPE", 3);
    slots.OpenCreate(options);
    EXPECT_EQ(port.labels["LSlot3Desc"], "Region_3");
    EXPECT_EQ(port.labels["LSlot6Desc"], "NewType3");
    // Type 3 is the training lobby (value 2): the size of 6 shown before is forced to 2.
    EXPECT_TRUE(slots.TrainingLobby());
    EXPECT_EQ(port.labels["LSlot4Desc"], "{1} PLAYERS|2");
    // Clearing here leaves only what OpenWait sends, which must be nothing even though it empties
    // four labels.
    port.sent.clear();
    slots.OpenWait();
    for (const char* label : {"LSlot3Desc", "LSlot4Desc", "LSlot5Desc", "LSlot6Desc"}) {
        EXPECT_EQ(port.labels[label], "") << label;
    }
    EXPECT_TRUE(port.sent.empty());

    // Each picker is tried with 5 stored and with nothing stored, which reads as 0. The difference
    // is how far the stored number is shifted: size 5 selects 3 and an absent size gives -2, while
    // region and private size are not shifted. A caller must therefore expect negative selections.
    const struct {
        const char* handler;
        const char* key;
        int32_t stored;
        int32_t absent;
    } pickers[] = {
        {"LobbyTitles", "OPT_INT_LOBBY_OPTION_NAME", 4, -1},
        {"LobbyOptionsRegion", "OPT_INT_LOBBY_OPTION_REGION", 5, 0},
        {"LobbyOptionsSize", "OPT_INT_LOBBY_OPTION_SIZE", 3, -2},
        {"LobbyOptionsPrivateSize", "OPT_INT_LOBBY_OPTION_PRIVATE_SIZE", 5, 0},
        {"LobbyOptionsSkill", "OPT_INT_LOBBY_OPTION_SKILL", 4, -1},
        {"LobbyOptionsType", "OPT_INT_LOBBY_OPTION_TYPE", 4, -1},
    };
    for (const auto& p : pickers) {
        OptionsContainer empty;
        // 99 matches no expected result, so a selection that was never written would fail.
        int32_t selection = 99;
        ASSERT_TRUE(LobbyOptionSlots::InitialSelection(p.handler, empty, &selection));
        EXPECT_EQ(selection, p.absent) << p.handler;
        OptionsContainer set;
        set.SetOptionInt(p.key, 5);
        ASSERT_TRUE(LobbyOptionSlots::InitialSelection(p.handler, set, &selection));
        EXPECT_EQ(selection, p.stored) << p.handler;
    }
    int32_t selection = 0;
    // "LobbyCreate" is not one of the pickers, so there is no selection to give and the result is
    // false.
    EXPECT_FALSE(LobbyOptionSlots::InitialSelection("LobbyCreate", options, &selection));
}
