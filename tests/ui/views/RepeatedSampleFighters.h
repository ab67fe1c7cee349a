#pragma once
// Character-select tests that run the real scene on the build's sample content.

#include <string>

#include "system/SaveData.h"
#include "system/ShellDataHooks.h"
#include "tests/common/ContentFolders.h"
#include "tests/common/TempDir.h"
#include "tests/morvane/TestPackage.h"

// The build's sample content, with the two sample fighters listed twice more under other names
// (BrascaB, LiothB: the same files), so that teams of three can be built from them while the
// select rules keep a team's members distinct.
class RepeatedSampleFighters final : public ShellDataHooks {
public:
    RepeatedSampleFighters() {
        SaveData::SetSaveRootOverride(mSaves.path());
        theSaveData.Initialize();
        for (const char* key : {"Yard", "Brasca_Pal1", "Brasca_Pal2", "Brasca_Pal3", "Lioth_Pal1",
                                "Lioth_Pal2", "Lioth_Pal3"}) {
            theSaveData.Set(key, "U");
        }
    }
    ~RepeatedSampleFighters() { SaveData::SetSaveRootOverride(""); }
    RepeatedSampleFighters(const RepeatedSampleFighters&) = delete;
    RepeatedSampleFighters& operator=(const RepeatedSampleFighters&) = delete;

    boost::shared_ptr<mv::input_file> BindFile(const std::string& gamePath) override {
        if (gamePath == "temp/char_ruvur.txt") {
            return MemoryFile("Brasca\nLioth\nBrascaB\nLiothB\n");
        }
        std::string path = gamePath;
        for (const char* alias : {"BrascaB", "LiothB"}) {
            const size_t at = path.find(alias);
            if (at != std::string::npos) {
                path.erase(at + std::string(alias).size() - 1, 1);
            }
        }
        return mContent.Bind(path);
    }
    bool Found() const { return mContent.Found(); }

private:
    TempDir mSaves;
    ContentFolders mContent;
    // Installed for the double's lifetime; ended first, before the members it answers from.
    ShellDataHooks::Installation mDataInstallation{this};
};
