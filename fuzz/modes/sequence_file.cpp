// Input sequence files, which may come from mods. A file the reader takes holds no more records
// than its bytes can carry, and written back as version 1 it reads back the same (version 0's
// start and select are not part of version 1).

#include <cstdint>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "include_Z/Modes/InputSequence.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::ScratchFile scratch("sequence_file");
    std::vector<ZInput> inputs;
    if (InputSequence::Read(data, size, &inputs) != InputSequence::ReadResult::kOk) {
        FUZZ_CHECK(inputs.empty());
        return 0;
    }
    FUZZ_CHECK(InputSequence::kHeaderBytes + inputs.size() * 18 <= size);
    FUZZ_CHECK(InputSequence::Write(scratch.Path(), inputs));
    const std::vector<uint8_t> written = fuzz::ReadFile(scratch.Path());
    std::vector<ZInput> again;
    FUZZ_CHECK(InputSequence::Read(written.data(), written.size(), &again) ==
               InputSequence::ReadResult::kOk);
    FUZZ_CHECK(again.size() == inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i) {
        for (int b = 0; b < ZInput::kNumButtons - 2; ++b) {
            FUZZ_CHECK(again[i].GetButton(b) == inputs[i].GetButton(b));
        }
        FUZZ_CHECK(again[i].GetDir() == inputs[i].GetDir());
        FUZZ_CHECK((again[i].GetSlotOpChain() != nullptr) ==
                   (inputs[i].GetSlotOpChain() != nullptr));
    }
    return 0;
}
