/*
 * Keeps one record of both players' inputs and two seeds for each match frame, then writes the
 * records out as a replay with a settings text file beside it. Start opens a recording, Record
 * fills it frame by frame, and either save call ends it through Save, which does the writing for
 * both. The flag mOkToSave ties these together: recording and saving need it set, and Stop or a
 * successful save clears it, so Start must come before the next fight.
 */
#include "include_Z/Modes/InputRecorder.h"

#include "include_Z/Modes/ReplayFile.h"
#include "include_Z/Modes/ReplayNumbering.h"
#include "system/BufferedWriter.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

void InputRecorder::Start() {
    mRecords.clear();
    // Clearing a vector keeps its capacity, so the reservation is made once and later fights reuse
    // it. Record refuses frames past kCapacity, so appending does not reallocate during a fight.
    if (mRecords.capacity() < kCapacity) {
        mRecords.reserve(kCapacity);
    }
    mOkToSave = true;
}

void InputRecorder::Stop() {
    mRecords.clear();
    mOkToSave = false;
}

bool InputRecorder::Record(int matchFrameCounter, const ZInput& p1, const ZInput& p2,
                           int32_t slotOpSeed, int32_t soundSeed) {
    if (!mOkToSave || matchFrameCounter < 1) {
        return false;
    }
    const size_t index = static_cast<size_t>(matchFrameCounter - 1);
    // Frames count from 1 and must leave no gap, since a record's position is its frame. With 10
    // records held, frame 11 is appended, frame 5 overwrites index 4 and leaves the later records
    // alone, and frame 12 is refused.
    if (index > mRecords.size() || index >= kCapacity) {
        return false;
    }
    if (index == mRecords.size()) {
        mRecords.emplace_back();
    }
    TwoInputsPlus& entry = mRecords[index];
    entry.p1 = p1;
    entry.p2 = p2;
    entry.slotOpSeed = slotOpSeed;
    entry.soundSeed = soundSeed;
    return true;
}

std::string InputRecorder::InitNumber(const std::string& folder) {
    if (mNumberSearched) {
        return std::string();
    }
    // Set whatever the search finds, so later calls return an empty banner and leave the number as
    // it is.
    mNumberSearched = true;
    const ReplayNumbering::Result found = ReplayNumbering::FindInFolder(folder);
    mNextNumber = found.next;
    ZOutputFunc("Replays begin at number %d\n", mNextNumber);
    return ReplayNumbering::FoundBanner(found.found);
}

InputRecorder::SaveResult InputRecorder::SaveToNextReplay(const std::string& folder,
                                                          const std::string& sideFileText,
                                                          const std::vector<std::string>& netLog,
                                                          std::string* banner) {
    if (mRecords.empty() || !mOkToSave) {
        return SaveResult::kNothingToSave;
    }
    InitNumber(folder);
    if (mNextNumber != ReplayNumbering::kNone &&
        ReplayNumbering::Exists(folder + ReplayNumbering::ReplayName(mNextNumber))) {
        // Another replay took this number since the search: search again past it.
        mNextNumber = ReplayNumbering::FindInFolder(folder).next;
    }
    if (mNextNumber == ReplayNumbering::kNone) {
        *banner = ReplayNumbering::UsedUpMessage();
        ZOutputFunc("%s", banner->c_str());
        return SaveResult::kNumbersUsedUp;
    }
    const SaveResult result =
        Save(folder + ReplayNumbering::ReplayName(mNextNumber), sideFileText, netLog, banner);
    // The number moves on only after a successful write, so a failed save tries the same one
    // again. After kLastNumber it becomes kNone, and the next save reports the numbers as used up.
    if (result == SaveResult::kSaved) {
        mLastSavedNumber = mNextNumber;
        mNextNumber =
            mNextNumber < ReplayNumbering::kLastNumber ? mNextNumber + 1 : ReplayNumbering::kNone;
    }
    return result;
}

InputRecorder::SaveResult InputRecorder::SaveToFile(const std::string& folder,
                                                    const std::string& fileName,
                                                    const std::string& sideFileText,
                                                    const std::vector<std::string>& netLog,
                                                    std::string* banner) {
    if (mRecords.empty() || !mOkToSave) {
        return SaveResult::kNothingToSave;
    }
    return Save(folder + fileName, sideFileText, netLog, banner);
}

InputRecorder::SaveResult InputRecorder::Save(const std::string& path,
                                              const std::string& sideFileText,
                                              const std::vector<std::string>& netLog,
                                              std::string* banner) {
    // A failed write returns with the records and mOkToSave untouched, so the same fight can still
    // be saved.
    if (!ReplayFile::Write(path, mRecords, netLog)) {
        ZOutputFunc("Error writing inputs to file %s\n", path.c_str());
        return SaveResult::kWriteFailed;
    }
    ZOutputFunc("Writing inputs to file %s\n", path.c_str());
    *banner = ReplayNumbering::SavedBanner(mNextNumber);
    mRecords.clear();
    // The side file shares the replay's base name: "a.rnd" gives "a.ini", and a name without
    // ".rnd" just gets ".ini" added.
    const size_t dot = path.rfind(".rnd");
    const std::string sidePath =
        dot == std::string::npos ? path + ".ini" : path.substr(0, dot) + ".ini";
    // The replay plays without its side file only with the fight set up by hand, so a failure
    // here is traced and the replay kept.
    BufferedWriter side(sidePath, static_cast<uint32_t>(sideFileText.size()), true);
    side.Write(sideFileText.data(), static_cast<uint32_t>(sideFileText.size()));
    if (!side.Flush(0)) {
        ZOutputFunc("Error writing inputs to file %s\n", sidePath.c_str());
    }
    ZOutputFunc("Done!\n");
    mOkToSave = false;
    return SaveResult::kSaved;
}
