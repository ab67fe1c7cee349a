/*
 * Checks a game's packages for names that lead nowhere and for data that does not load, and
 * returns the findings as lines of text. AddPackages or AddPackage first index the package entries
 * by name; Check then follows the character list, the stage list and the UI scenes to what they
 * name, mostly through Require. The character and stage passes fill mCharacters, mStages and
 * mPalettes, and the scene pass fills mSceneTextures; the later art, challenge, move list and seed
 * checks compare against these, so the order of passes matters. Findings gather in mProblems.
 */
#include "tools/datalint/DataLint.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <boost/function.hpp>
#include <nlohmann/json.hpp>

#include "include_Z/Character/CharacterSelectInfo.h"
#include "include_Z/Character/SpriteData.h"
#include "include_Z/Sound/SoundTable.h"
#include "morvane/exception.h"
#include "morvane/file_streams.h"
#include "morvane/gfs.h"
#include "morvane/input_file.h"
#include "system/ChunkReader.h"
#include "ui/runtime/Control.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/SceneData.h"
#include "ui/runtime/System.h"
#include "ui/runtime/View.h"

namespace fs = std::filesystem;

namespace {

constexpr char kSceneFolder[] = "temp/UI/Win/";
// The languages the game offers, each with its own table; English first, as the reference.
constexpr const char* kLocales[] = {"en", "de", "es", "it", "fr", "jp", "pt"};

std::string TableName(const std::string& locale) {
    return "localization/" + locale + "_loc.json";
}

// The data files' own line rules: '#' starts a comment, one carriage return is dropped, words
// are split at white space and at bytes 0x80 and above.
std::vector<std::vector<std::string>> Lines(const std::string& text) {
    // Blank and comment-only lines stay in the result as empty word lists, so a caller that counts
    // entries gets the line numbers of the file.
    std::vector<std::vector<std::string>> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) {
        const size_t hash = line.find('#');
        if (hash != std::string::npos) {
            line.erase(hash);
        }
        std::vector<std::string> words;
        std::string word;
        for (char c : line) {
            // The character tests take values of an unsigned char; a negative char would be
            // undefined behaviour. Since bytes from 0x80 up separate words, a UTF-8 byte order
            // mark does not stick to the first word.
            const unsigned char byte = static_cast<unsigned char>(c);
            if (std::isspace(byte) || byte >= 0x80) {
                if (!word.empty()) {
                    words.push_back(word);
                }
                word.clear();
            } else {
                word += c;
            }
        }
        if (!word.empty()) {
            words.push_back(word);
        }
        lines.push_back(words);
    }
    return lines;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    // The length test comes first because std::equal reads as many characters of text as prefix
    // has.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) ==
                      std::toupper(static_cast<unsigned char>(b));
           });
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && StartsWithNoCase(a, b);
}

// A label text names a localisation key when it is written like one: capitals, digits and '_'.
bool LooksLikeKey(const std::string& text) {
    // "P1_WINS" passes; "Play" fails on its small letters, "2P" on its first character and "A" on
    // its length. The length test also keeps text[0] from being read in an empty text.
    return text.size() >= 2 && std::isupper(static_cast<unsigned char>(text[0])) &&
           std::all_of(text.begin(), text.end(), [](char c) {
               return std::isupper(static_cast<unsigned char>(c)) ||
                      std::isdigit(static_cast<unsigned char>(c)) || c == '_';
           });
}

// A game path as the UI scenes write it ('\' separators) in the packages' form.
std::string GamePath(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// A UI picture as the UI render back end opens it: whatever the scene names, the DDS file of
// that name under the UI folder.
std::string UiPicturePath(const std::string& named) {
    // "Textures\HUD\eyes.png" becomes "temp/UI/Win/Textures/HUD/eyes.dds".
    std::string path = GamePath(named);
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    // Only a dot after the last slash starts an extension; "a.b/c" keeps its folder name and
    // becomes "a.b/c.dds" under the UI folder.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        path.erase(dot);
    }
    return kSceneFolder + path + ".dds";
}

}  // namespace

// Indexes the .gfs files directly inside the folder, without descending into subfolders, and stops
// at the first package that does not parse.
bool DataLint::AddPackages(const std::string& folder, std::string* error) {
    std::error_code ec;
    std::vector<std::string> packages;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".gfs") {
            packages.push_back(it->path().string());
        }
    }
    if (ec) {
        *error = "cannot list " + folder + ": " + ec.message();
        return false;
    }
    // Directory order is unspecified. Sorting fixes which package wins when two hold the same
    // entry name: the later one, because AddPackage overwrites.
    std::sort(packages.begin(), packages.end());
    for (const std::string& package : packages) {
        if (!AddPackage(package, error)) {
            return false;
        }
    }
    return true;
}

// Records only where each entry lies, as package path, offset and size. The bytes are fetched
// later by Read, so the package files have to stay in place until Check is done.
bool DataLint::AddPackage(const std::string& path, std::string* error) {
    try {
        auto file = mv::file_input_file(path.c_str(), "rb");
        mv::gfs::parse_package(
            *file, [this, &path](const char* name, unsigned long offset, unsigned long size, int) {
                mEntries[name] = Entry{path, offset, size};
            });
    } catch (const mv::x_exception&) {
        *error = path + " is not a readable package";
        return false;
    }
    return true;
}

// Returns null for an unknown name. The match is exact, including case, and callers dereference
// the result only after Require or their own null test.
const DataLint::Entry* DataLint::Find(const std::string& name) const {
    const auto it = mEntries.find(name);
    return it == mEntries.end() ? nullptr : &it->second;
}

// Opens the package again and reads the entry's byte range. A short read gives false, and bytes
// then has its full size but not the full contents, so it must not be used.
bool DataLint::Read(const Entry& entry, std::string* bytes) const {
    std::ifstream in(entry.package, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(entry.offset));
    bytes->assign(static_cast<size_t>(entry.size), '\0');
    in.read(&(*bytes)[0], static_cast<std::streamsize>(entry.size));
    return static_cast<bool>(in);
}

// Tests that a package holds name and otherwise records a problem that starts with from, the place
// that names it. A true result is what lets callers use *Find(name).
bool DataLint::Require(const std::string& from, const std::string& name) {
    if (Find(name) != nullptr) {
        return true;
    }
    std::string problem = from + ": names " + name + ", which no package holds";
    // The game's lookup is exact: say so when only the case differs.
    for (const auto& [entry, where] : mEntries) {
        if (EqualsNoCase(entry, name)) {
            problem += " (" + entry + " differs in case)";
            break;
        }
    }
    mProblems.push_back(problem);
    return false;
}

// Checks one character file together with the files it implies: the sound bank and, for a listed
// character, the select sprite, its atlas and its palette pictures. mustBeCharacter is false for
// temp/hitspark.foit, which has no select sprite to look for.
void DataLint::CheckCharacter(const std::string& from, const std::string& name,
                              bool mustBeCharacter) {
    if (!Require(from, name)) {
        return;
    }
    const Entry& entry = *Find(name);
    // The reader takes 32-bit positions, and 4 is added to the offset below; a larger offset would
    // wrap round to an unrelated place in the package.
    if (entry.offset > UINT32_MAX - 4) {
        mProblems.push_back(name + ": lies beyond the reach of the character reader");
        return;
    }
    ChunkReader reader;
    reader.Open(entry.package);
    // The entry's first four bytes are the sprite-section offset, and the select section is read
    // from just behind them.
    reader.SetPosition(static_cast<uint32_t>(entry.offset) + 4);
    CharacterSelectInfo select;
    if (!select.ReadFromFile(reader)) {
        mProblems.push_back(name + ": its character-select section does not read");
        return;
    }
    if (mustBeCharacter && (select.mSelectFlags & CharacterSelectInfo::kIsCharacter) == 0) {
        mProblems.push_back(name + ": is listed in " + from + " but is not marked as a character");
    }
    // The character select's pedestal sprite: its set, its atlas and the palette pictures the
    // file names.
    if (mustBeCharacter) {
        const std::string folder = "temp/true_color_sprites/";
        // Cuts "temp/" (5 characters) and ".foit" (5 more). "temp/Torvia.foit" has 16 characters,
        // so 6 remain: "Torvia", lower-cased next for the sprite file names.
        std::string base = name.substr(5, name.size() - 10);
        std::transform(base.begin(), base.end(), base.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        Require(name, folder + "character_select_" + base + ".spr.msb");
        Require(name, folder + "character_select_" + base + ".dds");
        if (select.mTexts.empty()) {
            mProblems.push_back(name +
                                ": names no palette pictures for its character-select sprite");
        }
        for (const std::string& palette : select.mTexts) {
            Require(name, folder + palette);
        }
    }
    // Its sounds: the game reads the file's name with "snd-wav" for the extension.
    const std::string sounds = name.substr(0, name.rfind('.') + 1) + "snd-wav";
    if (Require(name, sounds)) {
        const Entry& bank = *Find(sounds);
        ChunkReader bankReader;
        bankReader.Open(bank.package);
        bankReader.SetPosition(static_cast<uint32_t>(std::min<uint64_t>(bank.offset, UINT32_MAX)));
        SoundTable table;
        // The reader is open on the whole package, so a damaged table can read on into the next
        // entry without an error. An end position past this entry's last byte reveals that.
        if (!table.ReadFromFile(bankReader) || bankReader.GetPosition() > bank.offset + bank.size) {
            mProblems.push_back(sounds + ": does not load as a sound file");
        }
    }
    // The reader starts a definition at its sprite-section offset, the entry's first bytes.
    reader.SetPosition(static_cast<uint32_t>(entry.offset));
    SpriteData data;
    std::string reason;
    std::vector<uint32_t> sectionsRead;
    std::vector<uint32_t> juggleHashes;
    // The limits are checked only once the data has read in full, and both steps explain a failure
    // through the same reason string.
    if (!data.ReadFromFile(reader, static_cast<uint32_t>(entry.offset), nullptr, 0, &sectionsRead,
                           &reason) ||
        !data.CheckFightLimits(&juggleHashes, &reason)) {
        mProblems.push_back(name + ": does not load as a character file: " + reason);
    } else if (mustBeCharacter) {
        // "temp/<character>.foit"
        mPalettes[name.substr(5, name.size() - 10)] = data.getNumPalettes();
    }
}

// Follows one stage file to its background and music. Keys are matched without regard to case, and
// the ones not handled here are passed over.
void DataLint::CheckStage(const std::string& from, const std::string& name) {
    std::string text;
    if (!Require(from, name) || !Read(*Find(name), &text)) {
        return;
    }
    static const char* const kMusic[] = {"Intro", "Loop",      "Tembrel",
                                         "Outro", "Alt_Intro", "Alt_Loop"};
    for (const std::vector<std::string>& words : Lines(text)) {
        // Handled before the word count test because the key alone is enough: the path comes from
        // the stage's name, not from a second word.
        if (!words.empty() && StartsWithNoCase(words[0], "3D")) {
            // A 3D background lives in the stage's own folder, named after its file.
            const std::string folder = name.substr(0, name.size() - 4) + "/";
            Require(name, folder + "background.qzi.msb");
            continue;
        }
        if (words.size() < 2) {
            continue;
        }
        const std::string& key = words[0];
        if (StartsWithNoCase(key, "2D")) {
            Require(name, words[1]);
        } else if (StartsWithNoCase(key, "Music_")) {
            // What follows "Music_" is the kind: "Music_Loop dusk" has kind "Loop" and needs
            // temp/music/dusk.wav. The value NONE, in capitals, names no file.
            const std::string kind = key.substr(6);
            const bool known = std::any_of(std::begin(kMusic), std::end(kMusic),
                                           [&](const char* k) { return EqualsNoCase(kind, k); });
            if (known && !EqualsNoCase(kind, "InterruptIntro") && words[1] != "NONE") {
                // The sound layer adds the extension to music names.
                Require(name, "temp/music/" + words[1] + ".wav");
            }
        }
    }
}

// Fills mLocalisation with one key table per language, then compares the tables with each other. A
// language whose table is missing or malformed is reported once and gets no entry, so later key
// checks do not repeat the complaint for each key.
void DataLint::LoadLocalisation() {
    // Set even if no table loads, so CheckScene does not load and report them again for each
    // label.
    mHaveLocalisation = true;
    for (const char* locale : kLocales) {
        const std::string name = TableName(locale);
        std::string text;
        if (!Require("the game", name) || !Read(*Find(name), &text)) {
            continue;
        }
        // With exceptions turned off, bad JSON yields a discarded value, which is not an object
        // and so is caught by the next test.
        const nlohmann::json table = nlohmann::json::parse(text, nullptr, false);
        if (!table.is_object()) {
            mProblems.push_back(name + ": is not one JSON object");
            continue;
        }
        // Creates the entry even for an empty object, so that such a table is still compared with
        // the others.
        std::map<std::string, std::string>& keys = mLocalisation[locale];
        for (const auto& [key, value] : table.items()) {
            if (!value.is_string()) {
                mProblems.push_back(name + ": the value of " + key + " is not a string");
                continue;
            }
            keys[key] = value.get<std::string>();
        }
    }
    // Every table holds every key any of them holds: a language that lacks one would show the
    // bare key where the others show text.
    for (const auto& [locale, keys] : mLocalisation) {
        // Works on ordered pairs, so one gap is reported once for each table that has the key:
        // with seven tables, a key missing only from "de" gives six problems.
        for (const auto& [other, otherKeys] : mLocalisation) {
            if (other == locale) {
                continue;
            }
            for (const auto& entry : otherKeys) {
                if (keys.count(entry.first) == 0) {
                    mProblems.push_back(TableName(locale) + ": lacks key " + entry.first +
                                        ", which " + TableName(other) + " holds");
                }
            }
        }
    }
}

// Loads a scene through the UI runtime, then checks the pictures, fonts and sounds it lists and
// the localisation keys its controls show. The name has to come from mEntries, since Find is
// dereferenced without a test.
void DataLint::CheckScene(const std::string& name) {
    std::string bytes;
    if (!Read(*Find(name), &bytes)) {
        mProblems.push_back(name + ": cannot be read");
        return;
    }
    Dodov::System system(0);
    Dodov::Scene* scene = nullptr;
    std::vector<unsigned char> block(bytes.begin(), bytes.end());
    const int result = system.LoadScene(block.data(), static_cast<unsigned>(block.size()), true,
                                        nullptr, &scene, true, 0);
    if (result != Dodov::RESULT_OK || scene == nullptr) {
        mProblems.push_back(name + ": the UI runtime refuses it (load code " +
                            std::to_string(result) + ")");
        return;
    }
    // Textures, fonts and sounds are read from the block the runtime validated: every entry,
    // loaded or not.
    const auto* header = reinterpret_cast<const Dodov::SceneData*>(scene->GetBlock());
    // Offsets in the header count from the end of the SceneData record, hence the added sizeof
    // here and for fonts and sounds.
    const auto* textures = Dodov::RecordAt<const Dodov::TextureData>(
        header, sizeof(Dodov::SceneData) + header->textureOffset);
    // The entry is made even if the scene lists no textures. CheckFighterArt can thus tell a
    // loaded scene from one that was refused, which has no entry.
    std::vector<std::string>& listed = mSceneTextures[name];
    for (uint32_t t = 0; t < header->numTextures; ++t) {
        Require(name, UiPicturePath(textures[t].fileName));
        // Stored in lower case because CheckFighterArt compares without case; Require above still
        // tests the exact spelling.
        listed.push_back(Lower(UiPicturePath(textures[t].fileName)));
    }
    const auto* font = Dodov::RecordAt<const Dodov::FontData>(
        header, sizeof(Dodov::SceneData) + header->fontOffset);
    for (uint32_t f = 0; f < header->numFonts; ++f) {
        // A font has one picture per page, counted from 0: a font "main" with two pages needs
        // Fonts/main_0.dds and Fonts/main_1.dds under the UI folder.
        for (uint32_t page = 0; page < font->numTextures; ++page) {
            Require(name, UiPicturePath(std::string("Fonts/") + font->name + "_" +
                                        std::to_string(page) + ".png"));
        }
        // Font records vary in length, so the next one is found by dataSize and not by array
        // index.
        font = Dodov::RecordAt<const Dodov::FontData>(font, font->dataSize);
    }
    const auto* sounds = Dodov::RecordAt<const Dodov::SoundData>(
        header, sizeof(Dodov::SceneData) + header->soundOffset);
    for (uint32_t s = 0; s < header->numSounds; ++s) {
        Require(name, kSceneFolder + GamePath(sounds[s].name));
    }
    // Texts shown by labels and buttons, through every level of the control tree.
    std::vector<Dodov::Control*> pending;
    for (uint32_t v = 0; v < scene->GetNumViews(); ++v) {
        pending.push_back(scene->GetView(v));
    }
    // Walks the tree with an explicit stack instead of recursion. Children are pushed as they
    // come, and null ones are dropped when popped.
    while (!pending.empty()) {
        Dodov::Control* control = pending.back();
        pending.pop_back();
        if (control == nullptr) {
            continue;
        }
        for (unsigned c = 0; c < control->GetNumControls(); ++c) {
            pending.push_back(control->GetControlAtIndex(c));
        }
        const Dodov::ControlData* data = control->GetData();
        std::string text;
        if (data->fourCC == Dodov::kTagLabel) {
            const auto* label = reinterpret_cast<const Dodov::LabelData*>(data);
            // The characters lie directly behind the fixed record, so label + 1 points at the
            // first of them; textLength gives the count. Buttons are laid out the same way.
            text.assign(reinterpret_cast<const char*>(label + 1), label->textLength);
        } else if (data->fourCC == Dodov::kTagButton) {
            const auto* button = reinterpret_cast<const Dodov::ButtonData*>(data);
            text.assign(reinterpret_cast<const char*>(button + 1), button->textLength);
        }
        // The stored length may take in a terminator or padding. Cutting at the first NUL keeps
        // those bytes from failing the key test; without a NUL the whole text stays.
        text = text.substr(0, text.find('\0'));
        if (LooksLikeKey(text)) {
            // Check loads the tables before its first scene, so this matters only if a scene is
            // checked without that.
            if (!mHaveLocalisation) {
                LoadLocalisation();
            }
            for (const auto& [locale, keys] : mLocalisation) {
                if (keys.count(text) == 0) {
                    mProblems.push_back(name + ": control \"" + data->name + "\" shows key " +
                                        text + ", which " + TableName(locale) + " does not hold");
                }
            }
        }
    }
    // Has to come last: header, textures, font and the control data all point into memory that
    // belongs to the scene.
    system.UnloadScene(scene);
}

// Runs all checks over the indexed packages and returns the problems found. The lists gathered by
// an earlier run are cleared as it goes, so packages can be added and Check called again.
std::vector<std::string> DataLint::Check() {
    mProblems.clear();
    mCharacters.clear();
    mStages.clear();
    const std::string list = "temp/char_ruvur.txt";
    std::string text;
    if (Require("the game", list) && Read(*Find(list), &text)) {
        for (const std::vector<std::string>& words : Lines(text)) {
            if (!words.empty()) {
                CheckCharacter(list, "temp/" + words[0] + ".foit", true);
                // Added even when the file had problems, so that the challenge check does not also
                // call the fighter unknown.
                mCharacters.push_back(words[0]);
            }
        }
    }
    CheckCharacter("the game", "temp/hitspark.foit", false);
    Require("the game", "temp/dizzy_values.ini");
    Require("the game", "temp/palette_effects.ini");

    const std::string worlds = "temp/worlds.ini";
    if (Require("the game", worlds) && Read(*Find(worlds), &text)) {
        for (const std::vector<std::string>& words : Lines(text)) {
            if (words.size() >= 2) {
                // The first word is the stage's name, used by the challenge and seed checks; the
                // second is its file name without folder and extension.
                mStages.push_back(words[0]);
                CheckStage(worlds, "temp/levels/" + words[1] + ".lvl");
            }
        }
    }
    std::vector<std::string> scenes;
    for (const auto& [name, entry] : mEntries) {
        // rfind with position 0 is a prefix test that does not search further. The size test keeps
        // size() - 4 from wrapping below zero.
        if (name.rfind(kSceneFolder, 0) == 0 && name.size() > 4 &&
            name.compare(name.size() - 4, 4, ".gbs") == 0) {
            scenes.push_back(name);
        }
    }
    // The tables are the UI's: read (and compared) once there is a scene to show them.
    mHaveLocalisation = false;
    mLocalisation.clear();
    if (!scenes.empty()) {
        LoadLocalisation();
    }
    mSceneTextures.clear();
    for (const std::string& scene : scenes) {
        CheckScene(scene);
    }
    CheckFighterArt();
    // True only if there was at least one scene, so packages without a UI are not asked for its
    // texts.
    if (mHaveLocalisation) {
        CheckChallenges();
        CheckMoveLists();
    }
    if (!mSeedName.empty()) {
        CheckSeed();
    }
    return mProblems;
}

// Takes the seed's text itself; name only labels the problems. Call it before Check, which skips
// the seed while the name is empty.
void DataLint::SetProgressionSeed(const std::string& name, const std::string& text) {
    mSeedName = name;
    mSeedText = text;
}

void DataLint::CheckSeed() {
    // Read as the game reads it: whitespace-separated "key = value" triples; the first one that
    // does not read ends the reading, and the pairs after it would be lost.
    std::istringstream stream(mSeedText);
    std::string key;
    std::string equals;
    std::string value;
    while (stream >> key) {
        // The tests run left to right, so value is read only after a proper "=". The blanks are
        // required: "Torvia_Pal1=1" is taken as one key, and the pair fails.
        if (!(stream >> equals) || equals != "=" || !(stream >> value) || key.size() > 255 ||
            value.size() > 255) {
            mProblems.push_back(mSeedName + ": the pair starting at \"" + key +
                                "\" does not read as key = value");
            return;
        }
        if (std::find(mStages.begin(), mStages.end(), key) != mStages.end()) {
            continue;
        }
        // A palette key is a character name, "_Pal" and a number. In "Torvia_Pal12" the mark is at
        // 6, the digits start at 10 and two of them follow. Searching from the end allows "_Pal"
        // inside the character's name too.
        const size_t mark = key.rfind("_Pal");
        if (mark != std::string::npos && mark + 4 < key.size() &&
            key.find_first_not_of("0123456789", mark + 4) == std::string::npos &&
            key.size() - mark - 4 <= 3) {
            const auto character = mPalettes.find(key.substr(0, mark));
            // At most three digits get here, so the value is at most 999 and std::stoi cannot
            // throw.
            const int number = std::stoi(key.substr(mark + 4));
            // Palette numbers count from 1, so a character with 12 palettes accepts 1 to 12.
            if (character != mPalettes.end() && number >= 1 && number <= character->second) {
                continue;
            }
        }
        mProblems.push_back(mSeedName + ": seeds " + key +
                            ", which is neither a stage of temp/worlds.ini nor a palette of a "
                            "character of temp/char_ruvur.txt");
    }
}

// Checks that the fight and character select scenes list the pictures of each listed fighter. It
// compares with the scenes' own texture lists, while CheckScene has already tested that the listed
// files exist.
void DataLint::CheckFighterArt() {
    // Scene, then the pictures of a fighter <n> (its lower-cased list name) the screen shows.
    static const struct {
        const char* scene;
        std::vector<const char*> pictures;
    } kArt[] = {
        {"InGame.gbs",
         {"Textures/HUD/character_%01.png", "Textures/HUD/eyes_%01.png", "Textures/HUD/name_%.png",
          "Textures/HUD/character_symbol_%01.png"}},
        {"Charselect.gbs",
         {"Textures/charselect/charselect_select_icons_%01.png",
          "Textures/charselect/charselect_portraits_%01.png",
          "Textures/charselect/charselect_portrait_name_%01.png",
          "Textures/charselect/charselect_pedestal_name_%01.png",
          "Textures/charselect/data_charcoin_%_glow01.png"}},
    };
    for (const auto& art : kArt) {
        const std::string scene = std::string(kSceneFolder) + art.scene;
        const auto listed = mSceneTextures.find(scene);
        // The scene is not in the packages or was refused by the runtime, so there is no list to
        // compare with.
        if (listed == mSceneTextures.end()) {
            continue;
        }
        for (const std::string& character : mCharacters) {
            for (const char* pattern : art.pictures) {
                std::string picture = pattern;
                // The '%' is a plain placeholder and not a printf format: for "Torvia",
                // "eyes_%01.png" becomes "eyes_torvia01.png". Each pattern needs exactly one,
                // since only the first is replaced.
                picture.replace(picture.find('%'), 1, Lower(character));
                const std::string wanted = Lower(UiPicturePath(picture));
                if (std::find(listed->second.begin(), listed->second.end(), wanted) ==
                    listed->second.end()) {
                    mProblems.push_back(scene + ": lists no " + picture + " for " + character +
                                        " of temp/char_ruvur.txt");
                }
            }
        }
    }
}

// Records one problem for each loaded language that lacks the key. It needs LoadLocalisation to
// have run; with no tables it reports nothing.
void DataLint::NeedKey(const std::string& from, const std::string& key) {
    for (const auto& [locale, table] : mLocalisation) {
        if (table.find(key) == table.end()) {
            mProblems.push_back(from + ": shows key " + key + ", which " + TableName(locale) +
                                " does not hold");
        }
    }
}

namespace {

// The items of a challenge line: words joined by blanks up to one that ends with ','.
std::vector<std::string> Items(const std::vector<std::string>& words) {
    std::vector<std::string> items;
    std::string item;
    // Starts at 1 to skip the line's key. "PlayerTeam: Old Torvia, Any" gives "Old Torvia" and
    // "Any".
    for (size_t i = 1; i < words.size(); ++i) {
        std::string word = words[i];
        const bool last = !word.empty() && word.back() == ',';
        if (last) {
            word.pop_back();
        }
        item += (item.empty() ? "" : " ") + word;
        // The last word closes its item even without a comma. A comma inside a word does not split
        // it, so "A,B" stays one item.
        if (last || i + 1 == words.size()) {
            items.push_back(item);
            item.clear();
        }
    }
    return items;
}

// Puts the words after the line's key back together with single blanks, whatever white space the
// file had between them.
std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (size_t i = 1; i < words.size(); ++i) {
        text += (i > 1 ? " " : "") + words[i];
    }
    return text;
}

}  // namespace

void DataLint::CheckChallenges() {
    const std::string file = "temp/UI/Common/MainMenu/challenges.ini";
    std::string text;
    // Uses Find and not Require because the file is optional: packages without it have no
    // challenges to check.
    if (Find(file) == nullptr || !Read(*Find(file), &text)) {
        return;
    }
    int number = 0;
    for (const std::vector<std::string>& words : Lines(text)) {
        // Counted before blank lines are skipped, so that the reported number is the line's place
        // in the file.
        ++number;
        if (words.empty()) {
            continue;
        }
        const std::string at = file + ":" + std::to_string(number);
        const std::string& key = words[0];
        if (key.rfind("ChalName:", 0) == 0 && words.size() > 1) {
            NeedKey(at, Joined(words));
        } else if (key.rfind("PlayerTeam:", 0) == 0 || key.rfind("EnemyTeam:", 0) == 0) {
            for (const std::string& name : Items(words)) {
                // "Any" stands for no particular fighter. Other names have to match the character
                // list exactly, including case.
                if (name != "Any" &&
                    std::find(mCharacters.begin(), mCharacters.end(), name) == mCharacters.end()) {
                    mProblems.push_back(at + ": names the fighter " + name +
                                        ", whom the character list does not hold");
                }
            }
        } else if (key.rfind("World:", 0) == 0) {
            bool found = false;
            for (size_t i = 1; i < words.size(); ++i) {
                for (const std::string& stage : mStages) {
                    // Each word is tried as a stage name by itself, and one match is enough for
                    // the line. A line with no words after the key is reported as well.
                    found = found || EqualsNoCase(stage, words[i]);
                }
            }
            if (!found) {
                mProblems.push_back(at + ": names no stage of the stage list");
            }
        } else if (key.rfind("AIFile:", 0) == 0) {
            for (const std::string& script : Items(words)) {
                Require(at, "temp/" + script);
            }
        }
    }
}

// Follows the move list menu to one list file per fighter entry, and checks the text keys and move
// types in each. As with the challenges, a missing menu file is not a problem.
void DataLint::CheckMoveLists() {
    const std::string folder = "temp/UI/Common/Options/";
    const std::string menu = folder + "movelists.ini";
    std::string text;
    if (Find(menu) == nullptr || !Read(*Find(menu), &text)) {
        return;
    }
    static const char* const kTypes[] = {"Special", "Super1", "Super2", "Super3",
                                         "Super4",  "Super5", "Normal"};
    for (const std::vector<std::string>& entry : Lines(text)) {
        if (entry.size() < 2 || !StartsWithNoCase(entry[0], "Text:")) {
            continue;
        }
        // The same word serves as localisation key and as part of a file name: "Text: TORVIA"
        // needs the key TORVIA and the file movelist_TORVIA.ini.
        NeedKey(menu, entry[1]);
        const std::string list = folder + "movelist_" + entry[1] + ".ini";
        std::string moves;
        if (!Require(menu, list) || !Read(*Find(list), &moves)) {
            continue;
        }
        int number = 0;
        for (const std::vector<std::string>& words : Lines(moves)) {
            ++number;
            if (words.size() < 2) {
                continue;
            }
            const std::string at = list + ":" + std::to_string(number);
            // The whole rest of the line is one key here, while the menu above uses only the first
            // word after "Text:".
            if (StartsWithNoCase(words[0], "TopText:") || StartsWithNoCase(words[0], "Text:") ||
                StartsWithNoCase(words[0], "Description:")) {
                NeedKey(at, Joined(words));
            } else if (StartsWithNoCase(words[0], "Type:") &&
                       std::find(std::begin(kTypes), std::end(kTypes), words[1]) ==
                           std::end(kTypes)) {
                mProblems.push_back(at + ": the move type " + words[1] + " is none of the list");
            }
        }
    }
}
