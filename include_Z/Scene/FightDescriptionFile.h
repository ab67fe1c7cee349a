#pragma once
// Reader and writer of fight description files: one keyword and its arguments per line ('#'
// begins a comment), setting up the teams of up to four sides (characters, colours, assists,
// voice choice), the stage, the special match conditions, the computer opponent's scripts,
// training mode, HUD visibility and the two round-start seeds. Story and arcade nodes' fight
// files and a replay's side file ("round_%04d.ini") share the format.
//
// Trust: fight files come with the game's data and may use every keyword; side files travel
// with replays between players, so from them only what the recorder writes is read (no scripts,
// AI, training or HUD keywords). Every value is checked against the character and stage lists
// before it reaches a slot. The reader changes nothing itself except the conditions record it is
// handed: lookups and random picks go through Host, everything else comes back in Result for the
// scene to apply. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "include_Z/Scene/CharSelect.h"

class OptionsContainer;
class SpecialMatchConditions;
struct line_by_line_reader;

class FightDescriptionFile final {
public:
    static constexpr int kSides = CharSelect::kNumSides;
    static constexpr int kFightersPerSide = CharSelect::kSlotsPerSide;
    using Slots = std::array<CharSelect::Team, kSides>;

    enum class Source {
        FightFile,       // the game's own story and arcade fight files
        ReplaySideFile,  // a replay's side file: only the recorder's keywords
    };

    // What the reader asks of the game while it reads; the scene answers from its
    // character-select data, stage list and offline random generator.
    class Host {
    public:
        // The character whose display name is `name` (exactly): its index and select record;
        // -1 and null when the list has none.
        virtual int FindCharacter(const std::string& name,
                                  const CharSelect::SelectData** record) const = 0;
        // Palettes of a listed character; 0 for an index outside the list.
        virtual int PaletteCount(int character) const = 0;
        // The first assist of the character named `name` (ignoring case); false when none.
        virtual bool FindAssist(int character, const std::string& name, int* index,
                                int* value) const = 0;
        // CharSelect::SetupAssistByTransition: false when the character or assist is unknown.
        virtual bool SetupAssistByTransition(CharSelect::InfoStruct* slot, int assist) const = 0;
        virtual void MakeRandomCharacter(Slots* slots, int side, int fighter) = 0;
        virtual void PickRandomCharacterColor(Slots* slots, int side, int fighter) = 0;
        // Index of the stage-list entry named `name` (ignoring case); -1 when none.
        virtual int FindWorld(const std::string& name) const = 0;
        // Scene::PickRandomWorld on the offline generator: the chosen index.
        virtual int PickRandomWorld() = 0;
        // ZRNG::IRange(a, b) on the offline generator.
        virtual int RandomRange(int a, int b) = 0;
        // The side's current selection in character select (CharSelect::GetInfo).
        virtual CharSelect::InfoStruct CurrentSlot(int side, int fighter) const = 0;
        // The game options (the single-player difficulty); may be null.
        virtual const OptionsContainer* GameOptions() const = 0;

    protected:
        ~Host() = default;
    };

    struct ScriptRequest {
        bool lua = false;
        std::string path;
    };

    struct Result {
        // False when the file was found nowhere; nothing else is then set.
        bool found = false;
        // Every slot of the four sides; a side no "Player" line named holds the host's current
        // selection once the file is read.
        Slots slots{};
        std::array<bool, kSides> sideNamed{};
        // A "World" line was read: worldIndex is the chosen stage, worldFromFile tells that a
        // listed name (not "random") chose it.
        bool worldChosen = false;
        int worldIndex = 0;
        bool worldFromFile = false;
        // -1 when no "UseAI" line, else 0 or 1.
        int useAI = -1;
        // "ScriptFile" and "LuaFile" lines in file order.
        std::vector<ScriptRequest> scripts;
        bool trainingMode = false;
        // Display type of the top UI handler: 0, or 2 and 3 from "NoHUD".
        int displayType = 0;
        std::array<bool, 2> seedGiven{};
        std::array<int32_t, 2> seeds{};
    };

    // One fighter of a side file, in round-start team order.
    struct SideFileFighter {
        std::string displayName;
        int colour = 0;
        // -1 = no assist line.
        int assistIndex = -1;
        // GetDesiredVoiceSetFor's answer: -1 Japanese, 0 English, 1 alternate.
        int voiceSet = 0;
    };
    struct SideFile {
        std::string world;
        int numRounds = 0;
        int matchLength = 0;
        std::array<std::vector<SideFileFighter>, 2> sides;
        // Online fights name both players (persona names, not read back).
        bool online = false;
        std::array<std::string, 2> playerNames;
        std::array<int32_t, 2> seeds{};
    };

    // Reads the game file `path`. `conditions` is the scene's record, created when the file sets
    // a condition and it is null. A missing file is logged and gives found = false.
    static Result Read(const std::string& path, Source source, Host* host,
                       std::shared_ptr<SpecialMatchConditions>* conditions);
    // The same over lines already loaded (a null reader reads as a missing file).
    static Result Read(const std::shared_ptr<line_by_line_reader>& lines, Source source, Host* host,
                       std::shared_ptr<SpecialMatchConditions>* conditions);

    // The side file text as the replay recorder writes it.
    static std::string WriteSideFile(const SideFile& file);
    // A name made safe for one line of the file: line breaks and '#' become '_', and an empty
    // name becomes "_", so a name can neither end its line, start a keyword line nor vanish.
    // Players' names keep their '#' as the byte 0x07 (WriteSideFile), which the chooser reads
    // back as '#'.
    static std::string SanitizeName(const std::string& name);

    // The single-player difficulty of the game options: "Sleepwalk" 0 .. "Nightmare" 5; absent
    // or any other text 3.
    static int SinglePlayerDifficulty(const OptionsContainer* options);
};
