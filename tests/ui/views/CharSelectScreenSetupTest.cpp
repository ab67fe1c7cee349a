// The select screen's session reads the save file and writes the saved teams through the
// character-select family, never through the save file itself.
#include "ui/views/CharSelectScreenSetup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "system/OptionsContainer.h"
#include "ui/views/manager/CharSelectQueries.h"
#include "ui/views/manager/MenuQueries.h"
#include "ui/views/manager/OptionsQueries.h"

namespace {

// Knows a single key, so a lookup that lost or changed the key on its way would show. Writes are
// recorded before the answer is given, so a refused write still counts as one.
class SaveFile final : public CharSelectQueries {
public:
    std::string SaveFileValue(const std::string& key) const override {
        return key == "Fighter_Pal2" ? "U" : "";
    }
    bool SaveOptionsToFile(const OptionsContainer& options) override {
        written.push_back(&options);
        return writes;
    }
    // Holds addresses, not copies, so the test can tell that the very options object of the game
    // was handed over.
    std::vector<const OptionsContainer*> written;
    bool writes = true;
};

// With `present` off it answers null, as when there are no game options.
class Options final : public OptionsQueries {
public:
    OptionsContainer* GameOptions() override { return present ? &options : nullptr; }
    OptionsContainer options;
    bool present = true;
};

std::string Same(const std::string& key) {
    return key;
}

}  // namespace

TEST(CharSelectScreenSetup, SaveValuesAndSavedTeamsGoThroughTheSelectFamily) {
    // `stored` is the answer expected from storeOptions and `writes` the number of times the file
    // is asked. A refusal gives false with one write, missing options give false with none.
    struct Case {
        const char* what;
        bool optionsPresent;
        bool fileWrites;
        bool stored;
        size_t writes;
    };
    const Case cases[] = {
        {"written", true, true, true, 1},
        {"the file refuses", true, false, false, 1},
        {"no game options: nothing to write", false, true, false, 0},
    };
    for (const Case& c : cases) {
        SaveFile file;
        file.writes = c.fileWrites;
        Options options;
        options.present = c.optionsPresent;
        // The setup's callbacks use `file` and `options` when called, so both must outlive it.
        const CharSelectSession::Setup setup =
            CharSelectScreenSetup(file, MenuQueries::None(), options, &Same, 1);
        EXPECT_EQ(setup.teams.saveValue("Fighter_Pal2"), "U") << c.what;
        EXPECT_EQ(setup.teams.saveValue("Fighter_Pal3"), "") << c.what;
        EXPECT_EQ(setup.storeOptions(), c.stored) << c.what;
        // Stops the test on a wrong count, before written[0] is read from a list that may be
        // empty.
        ASSERT_EQ(file.written.size(), c.writes) << c.what;
        if (c.writes > 0) {
            EXPECT_EQ(file.written[0], &options.options) << c.what;
        }
    }
    // A game without a scene has no save file to read or write.
    Options options;
    // The options are present here, so the failed store comes from the select family alone.
    const CharSelectSession::Setup none =
        CharSelectScreenSetup(CharSelectQueries::None(), MenuQueries::None(), options, &Same, 1);
    EXPECT_EQ(none.teams.saveValue("Fighter_Pal2"), "");
    EXPECT_FALSE(none.storeOptions());
}
