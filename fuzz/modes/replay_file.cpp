// Replay files from other players. Byte 0 picks the form (replay or the script's sequence form),
// the rest is the file. A file the reader takes holds no more records than its bytes can carry,
// and a replay-form file written back from what was read reads back the same.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "include_Z/Modes/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::ScratchFile scratch("replay_file");
    if (size == 0) {
        return 0;
    }
    const ReplayFile::Form form =
        data[0] % 2 == 0 ? ReplayFile::Form::kReplay : ReplayFile::Form::kSequence;
    std::vector<TwoInputsPlus> records;
    const ReplayFile::ReadResult result = ReplayFile::Read(data + 1, size - 1, form, &records);
    if (result != ReplayFile::ReadResult::kOk) {
        FUZZ_CHECK(records.empty());
        return 0;
    }
    if (form == ReplayFile::Form::kSequence) {
        return 0;
    }
    FUZZ_CHECK(ReplayFile::kHeaderBytes + records.size() * ReplayFile::kRecordBytes <= size - 1);
    FUZZ_CHECK(ReplayFile::Write(scratch.Path(), records, {}));
    const std::vector<uint8_t> written = fuzz::ReadFile(scratch.Path());
    std::vector<TwoInputsPlus> again;
    FUZZ_CHECK(ReplayFile::Read(written.data(), written.size(), form, &again) ==
               ReplayFile::ReadResult::kOk);
    FUZZ_CHECK(again.size() == records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        FUZZ_CHECK(again[i].p1.StrictEquals(&records[i].p1));
        FUZZ_CHECK(again[i].p2.StrictEquals(&records[i].p2));
        FUZZ_CHECK(again[i].slotOpSeed == records[i].slotOpSeed);
        FUZZ_CHECK(again[i].soundSeed == records[i].soundSeed);
    }
    return 0;
}
