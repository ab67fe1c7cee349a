#pragma once
// The data check: indexes the entries of built .gfs packages by exact name and follows every
// reference the game will resolve, from the character list ("temp/char_ruvur.txt") to the
// character files, from the stage list ("temp/worlds.ini") to the stage files and from them to
// their pictures and music, and from the UI scenes under "temp/UI/Win/" to their textures, font
// pages and sounds and to the localisation keys their labels and buttons show, in each of the
// seven language tables, which must all hold the same keys; from the challenge list to its
// fighters, stages, computer scripts and names, and from the move-list menu to each move list and
// the keys its moves show. The fight HUD's scene ("InGame.gbs") and the character select's
// ("Charselect.gbs") must list every listed fighter's own pictures (portrait, eyes, name, coin;
// grid icon, portrait, name plates, token). Character files are loaded with the game's reader, UI
// scenes with the UI runtime. Each problem names the file that refers and what it refers to. Not
// thread-safe (the readers it calls are main-thread only).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class DataLint final {
public:
    // Indexes every ".gfs" file in `folder`, in name order (a later package's entry hides an
    // earlier one of the same name). False with `error` for a missing folder or a damaged package.
    bool AddPackages(const std::string& folder, std::string* error);
    bool AddPackage(const std::string& path, std::string* error);

    // A progression seed file ("ProgressionInit.txt") to check as well: its "key = value" pairs
    // must all read, and every key must be a stage of the stage list or a palette
    // "<character>_Pal<n>" (n from 1) that a listed character has. `name` names it in problems.
    void SetProgressionSeed(const std::string& name, const std::string& text);

    // Every problem found, each on its own line of text; empty when the data is sound.
    std::vector<std::string> Check();

private:
    struct Entry {
        std::string package;
        uint64_t offset;
        uint64_t size;
    };

    const Entry* Find(const std::string& name) const;
    // The entry's bytes; false when the package cannot be read.
    bool Read(const Entry& entry, std::string* bytes) const;
    // Requires `name` (referred to by `from`); false, with a problem noted, when it is missing.
    bool Require(const std::string& from, const std::string& name);
    void CheckCharacter(const std::string& from, const std::string& name, bool mustBeCharacter);
    void CheckStage(const std::string& from, const std::string& name);
    void CheckScene(const std::string& name);
    void LoadLocalisation();
    void CheckSeed();
    // Each listed fighter's pictures among the textures the HUD and character-select scenes
    // list (only for the scenes that are there).
    void CheckFighterArt();
    // A key shown by `from`: every table must hold it.
    void NeedKey(const std::string& from, const std::string& key);
    void CheckChallenges();
    void CheckMoveLists();

    std::map<std::string, Entry> mEntries;
    // Each language's table (by its locale, "en" .. "pt"), as far as it was read.
    std::map<std::string, std::map<std::string, std::string>> mLocalisation;
    bool mHaveLocalisation = false;
    // Stage names of the stage list; palette counts of the listed characters, by name.
    std::vector<std::string> mStages;
    std::map<std::string, int> mPalettes;
    // The character list's names, and each scene's texture names (lower case, no extension).
    std::vector<std::string> mCharacters;
    std::map<std::string, std::vector<std::string>> mSceneTextures;
    std::string mSeedName;
    std::string mSeedText;
    std::vector<std::string> mProblems;
};
