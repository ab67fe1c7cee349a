#pragma once
// Game files of a character list for CharSelect tests, served through the shell's file hook:
// "temp/<list name>.foit" files whose select head is written by CharacterSelectInfo's own
// writer, and the list itself. Installed for its lifetime, with an empty save folder.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "include_Z/Character/CharacterSelectInfo.h"
#include "include_Z/Character/ZMotion.h"
#include "system/BufferedWriter.h"
#include "system/SaveData.h"
#include "system/ShellDataHooks.h"
#include "tests/common/TempDir.h"
#include "tests/include_Z/Character/RecordFile.h"
#include "tests/morvane/TestPackage.h"

// One character's select head, as a test describes it.
struct TestCharacter {
    static constexpr uint8_t kShownAndSelectable = CharacterSelectInfo::kIsCharacter |
                                                   CharacterSelectInfo::kShown |
                                                   CharacterSelectInfo::kSelectable;

    std::string listName;
    uint8_t flags = kShownAndSelectable;
    int palettes = -1;  // -1: the file has no palette count
    // Assist state names and values; kinds 1 and 2 mark the defaults.
    struct Assist {
        std::string name;
        int16_t value = 0;
        uint8_t kind = 0;
        std::vector<uint16_t> frames;
    };
    std::vector<Assist> assists;
    std::vector<uint16_t> values;
    uint32_t largestAssist = 0;
    // Previous point frame, always-loaded VRAM, point character CPU, streaming help art.
    std::array<int32_t, 4> sizes{};
    std::string displayName;  // empty: the list name
    std::vector<std::string> paletteNames{"palette-a", "palette-b"};
};

class CharacterListFiles final : public ShellDataHooks {
public:
    CharacterListFiles() {
        SaveData::SetSaveRootOverride(mSaves.path());
        theSaveData.Initialize();
    }
    ~CharacterListFiles() { SaveData::SetSaveRootOverride(""); }
    CharacterListFiles(const CharacterListFiles&) = delete;
    CharacterListFiles& operator=(const CharacterListFiles&) = delete;

    boost::shared_ptr<mv::input_file> BindFile(const std::string& gamePath) override {
        const auto found = mFiles.find(gamePath);
        return found != mFiles.end() ? MemoryFile(found->second)
                                     : boost::shared_ptr<mv::input_file>();
    }

    // The file bytes of a character: a section word, then the select head.
    std::string FoitBytes(const TestCharacter& c) const {
        CharacterSelectInfo head;
        head.mSelectFlags = c.flags;
        for (const TestCharacter::Assist& a : c.assists) {
            head.mAssists.emplace_back();
            CharacterSelectInfo::AssistEntry& entry = head.mAssists.back();
            entry.name = a.name;
            entry.motion = std::make_unique<ZMotion>("D, DF, F+P");
            entry.kind = a.kind;
            entry.value = a.value;
            entry.values = a.frames;
        }
        head.mValues = c.values;
        head.mLargestAssistArtSize = c.largestAssist;
        head.mSizes = c.sizes;
        head.mTexts = c.paletteNames;
        head.mName = c.displayName.empty() ? c.listName : c.displayName;
        head.mValue = 7;
        head.mHasShortValue = c.palettes >= 0;
        head.mShortValue = static_cast<uint16_t>(c.palettes < 0 ? 0 : c.palettes);
        const std::string body = mRecords.Write([&](BufferedWriter& w) { head.WriteToFile(w); });
        const uint32_t sectionWord = static_cast<uint32_t>(body.size() + 4);
        return std::string(reinterpret_cast<const char*>(&sectionWord), 4) + body;
    }

    void Add(const TestCharacter& c) { SetFile("temp/" + c.listName + ".foit", FoitBytes(c)); }
    void SetFile(const std::string& path, std::string bytes) { mFiles[path] = std::move(bytes); }
    // Adds every character and lists them, in order, in "temp/char_ruvur.txt".
    void AddListed(const std::vector<TestCharacter>& characters) {
        std::string list;
        for (const TestCharacter& c : characters) {
            Add(c);
            list += c.listName + "\n";
        }
        SetFile(kListPath, list);
    }

    static constexpr const char* kListPath = "temp/char_ruvur.txt";

private:
    TempDir mSaves;
    RecordFile mRecords;
    std::map<std::string, std::string> mFiles;
    // Installed for the double's lifetime; ended first, before the members it answers from.
    ShellDataHooks::Installation mDataInstallation{this};
};
