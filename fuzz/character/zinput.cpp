// Fight input frames in the byte forms that come from outside: the input-sequence form (both
// modes), the 4-byte replay form and the 20-byte network form. Byte 0 picks the form, the rest is
// read. Whatever arrives, a read frame holds only valid codes (directions 0..10, button states
// 0..10), describes itself within any buffer, and survives a write and a second read of the same
// form unchanged: a frame read back must equal the frame written.

#include <cstdint>
#include <cstring>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "fuzz/FuzzSupport.h"
#include "include_Z/Character/ZInput.h"
#include "morvane/iterator_reader.h"
#include "system/BufferedWriter.h"
#include "system/ChunkReader.h"

namespace {

enum Form : uint8_t {
    kSequenceFull,   // input-sequence file, mode 0: every button
    kSequenceShort,  // input-sequence file, mode 1: no start and select
    kReplay,
    kNetwork,
    kForms,
};

using Bytes = std::vector<uint8_t>;

void CheckCodes(const ZInput& input) {
    FUZZ_CHECK(input.GetDir() >= 0 && input.GetDir() <= ZInput::kDirNone);
    FUZZ_CHECK(input.GetLazyDir1() >= 0 && input.GetLazyDir1() <= ZInput::kDirNone);
    FUZZ_CHECK(input.GetLazyDir2() >= 0 && input.GetLazyDir2() <= ZInput::kDirNone);
    for (int b = 0; b < ZInput::kNumButtons; ++b) {
        FUZZ_CHECK(input.GetButton(b) >= 0 && input.GetButton(b) <= ZInput::kAnyState);
    }
}

// The network form holds every plain field, so equal forms mean equal frames.
Bytes NetworkForm(const ZInput& input) {
    Bytes bytes(ZInput::kSerializedSize + 1, 0xA5);
    unsigned char* cursor = bytes.data();
    input.Serialize(cursor);
    FUZZ_CHECK(cursor == bytes.data() + ZInput::kSerializedSize);
    FUZZ_CHECK(bytes.back() == 0xA5);
    bytes.pop_back();
    return bytes;
}

// Reads one frame of `form` from `bytes`; false when the bytes ran short.
bool ReadForm(Form form, const Bytes& bytes, ZInput* input) {
    if (form == kNetwork) {
        if (bytes.size() < static_cast<size_t>(ZInput::kSerializedSize)) {
            return false;
        }
        Bytes copy(bytes.begin(), bytes.begin() + ZInput::kSerializedSize);
        unsigned char* cursor = copy.data();
        input->Deserialize(cursor);
        FUZZ_CHECK(cursor == copy.data() + ZInput::kSerializedSize);
        return true;
    }
    mv::iterator_reader<const char*> memory(reinterpret_cast<const char*>(bytes.data()),
                                            bytes.size());
    ChunkReader reader(64);
    reader.Open(boost::shared_ptr<mv::binary_reader>(&memory, [](mv::binary_reader*) {}));
    switch (form) {
        case kSequenceFull:
            return !input->ReadFromSEQFile(reader, 0);
        case kSequenceShort:
            return !input->ReadFromSEQFile(reader, 1);
        default:
            return !input->ReadFromReplayFile(reader);
    }
}

Bytes WriteForm(Form form, const ZInput& input, const fuzz::ScratchFile& scratch) {
    if (form == kNetwork) {
        return NetworkForm(input);
    }
    {
        BufferedWriter writer(scratch.Path(), 64, true);
        FUZZ_CHECK(writer.IO_OK());
        switch (form) {
            // Mode 0 reads the motion-record form, with every button.
            case kSequenceFull:
                input.WriteToFile(writer);
                break;
            case kSequenceShort:
                input.WriteToSEQFile(writer);
                break;
            default:
                input.WriteToReplayFile(writer);
                break;
        }
        FUZZ_CHECK(writer.Flush(0));
    }
    return fuzz::ReadFile(scratch.Path());
}

void CheckDescription(const ZInput& input) {
    // Every length from none to roomy: the text is always cut and terminated inside.
    for (int n : {1, 2, 7, 16, 64, 256}) {
        std::vector<char> text(static_cast<size_t>(n) + 1, '\x7f');
        input.ToString(text.data(), n);
        FUZZ_CHECK(std::memchr(text.data(), '\0', static_cast<size_t>(n)) != nullptr);
        FUZZ_CHECK(text.back() == '\x7f');
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::ScratchFile scratch("zinput");
    if (size == 0) {
        return 0;
    }
    const Form form = static_cast<Form>(data[0] % kForms);
    const Bytes bytes(data + 1, data + size);

    ZInput first(ZInput::kDirNeutral, false);
    const bool complete = ReadForm(form, bytes, &first);
    CheckCodes(first);
    CheckDescription(first);
    // A frame read from the outside also serves as a pattern, either way round.
    ZInput mirrored(first);
    mirrored.MirrorDir();
    CheckCodes(mirrored);
    first.Equals(&mirrored, false, nullptr);
    mirrored.Equals(&first, true, nullptr);
    if (!complete) {
        return 0;
    }

    const Bytes written = WriteForm(form, first, scratch);
    ZInput second(ZInput::kDirNeutral, false);
    FUZZ_CHECK(ReadForm(form, written, &second));
    FUZZ_CHECK(NetworkForm(second) == NetworkForm(first));
    FUZZ_CHECK((second.GetSlotOpChain() != nullptr) == (first.GetSlotOpChain() != nullptr));
    return 0;
}
