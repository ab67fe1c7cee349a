#pragma once
// A character list and a stage list for the character-select logic: four characters (A..D) with
// four palettes and two assists each (the first entered as down, down-forward, forward and a
// punch), three stages, everything unlocked unless a test locks it; and a pad that plays taps as
// a real one would (pressed, released, then up), so the logic sees the same edges as in the game.

#include <array>
#include <string>
#include <vector>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Scene/CharSelect.h"
#include "include_Z/Scene/WorldList.h"
#include "system/SaveData.h"
#include "tests/include_Z/Scene/CharacterListFiles.h"
#include "ui/views/CharSelectTeams.h"

class CharSelectFixture {
public:
    // `flags`: the characters' select flags (a test may make them beta-only, say).
    explicit CharSelectFixture(int characters = 4, int palettes = 4,
                               uint8_t flags = TestCharacter::kShownAndSelectable) {
        std::vector<TestCharacter> list;
        for (int i = 0; i < characters; ++i) {
            TestCharacter c;
            c.listName = std::string(1, static_cast<char>('A' + i)) + "ster";
            c.flags = flags;
            c.palettes = palettes;
            c.assists = {{"Shot", 11, 1, {}}, {"Rush", 22, 2, {}}};
            list.push_back(c);
            for (int p = 1; p <= palettes; ++p) {
                theSaveData.Set(c.listName + "_Pal" + std::to_string(p), "U");
            }
        }
        files.AddListed(list);
        select.Init(CharacterListFiles::kListPath);
        select.SetNumTeamsInUse(2);
        const char* stages[] = {"Yard", "Dock", "Roof"};
        const int codes[] = {9, 16, 24};
        for (int i = 0; i < 3; ++i) {
            WorldList::WorldFileInfo info;
            info.name = stages[i];
            info.fileName = stages[i];
            info.pictureName = stages[i];
            info.selectCode = codes[i];
            worlds.mWorldList.push_back(info);
            theSaveData.Set(stages[i], "U");
        }
    }

    CharSelectTeams::Setup TeamsSetup() {
        CharSelectTeams::Setup setup;
        setup.select = &select;
        setup.fightType = 0;
        setup.saveValue = [](const std::string& key) { return theSaveData.Get(key); };
        return setup;
    }

    CharacterListFiles files;
    CharSelect select;
    WorldList worlds;
};

// One player's pad, frame by frame.
class ScriptPad {
public:
    // The input of the next frame: `dir` held, `buttons` pressed now; buttons pressed on the last
    // frame read as released, older ones as up.
    ZInput Next(int dir, std::vector<int> buttons = {}) {
        ZInput input(dir, false);
        for (int b : mLast) {
            input.SetButton(b, ZInput::kReleased);
        }
        for (int b : buttons) {
            input.SetButton(b, ZInput::kPressed);
        }
        input.FillInPK();
        mLast = buttons;
        return input;
    }
    // Buttons held down on the next frame (pressed when new, held when down already).
    ZInput Hold(int dir, const std::vector<int>& buttons) {
        ZInput input(dir, false);
        for (int b : buttons) {
            bool was = false;
            for (int l : mHeld) {
                was = was || l == b;
            }
            input.SetButton(b, was ? ZInput::kHeld : ZInput::kPressed);
        }
        input.FillInPK();
        mHeld = buttons;
        mLast = buttons;
        return input;
    }

private:
    std::vector<int> mLast;
    std::vector<int> mHeld;
};
