#pragma once
// Seeds of the fuzz targets for recorded input: fight input frames in each byte form, written by
// ZInput's own writers, and recorded file bundles, written by the recording bundle. Each function
// answers the seed inputs of one target; the seed writer stores them.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <boost/function.hpp>
#include <boost/make_shared.hpp>

#include "fuzz/FuzzSupport.h"
#include "include_Z/Character/ZInput.h"
#include "morvane/binary_reader.h"
#include "morvane/binary_writer.h"
#include "morvane/file_bundle.h"
#include "system/BufferedWriter.h"

namespace fuzz {

// Collects what the recording bundle writes.
class SeedRecording final : public mv::binary_writer {
public:
    size_t write(const void* buffer, size_t n) override {
        const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
        mBytes.insert(mBytes.end(), bytes, bytes + n);
        return n;
    }
    void flush() override {}
    std::vector<uint8_t> mBytes;
};

// Serves one file's bytes to the recording bundle.
class SeedFileReader final : public mv::binary_reader {
public:
    explicit SeedFileReader(std::string bytes) : mBytes(std::move(bytes)) {}
    size_t read(void* buffer, size_t n) override {
        const size_t count = std::min(n, mBytes.size() - mPos);
        std::memcpy(buffer, mBytes.data() + mPos, count);
        mPos += count;
        return count;
    }
    size_t skip(size_t n) override { return binary_reader::skip(n); }

private:
    std::string mBytes;
    size_t mPos = 0;
};

// Target inputs: the form's number, then one frame written in that form.
inline std::vector<std::vector<uint8_t>> ZInputSeeds(const std::string& scratch) {
    std::vector<ZInput> frames(3);
    frames[0] = ZInput(ZInput::kDirDownForward, false);
    frames[0].SetButton(ZInput::kFierce, ZInput::kPressed);
    frames[0].SetButton(ZInput::kShort, ZInput::kHeld);
    frames[1] = ZInput(ZInput::kDirBack, false);
    frames[1].SetChargeTime(45);
    frames[1].MakeLazy();
    frames[1].SetButton(ZInput::kStart, ZInput::kPressed);
    frames[2] = ZInput(ZInput::kDirNeutral, false);
    frames[2].SetNotDir(true);
    frames[2].SetButton(ZInput::k3P, ZInput::kReleased);

    std::vector<std::vector<uint8_t>> seeds;
    for (const ZInput& frame : frames) {
        for (uint8_t form = 0; form < 3; ++form) {
            {
                BufferedWriter writer(scratch, 64, true);
                switch (form) {
                    case 0:
                        frame.WriteToFile(writer);
                        break;
                    case 1:
                        frame.WriteToSEQFile(writer);
                        break;
                    default:
                        frame.WriteToReplayFile(writer);
                        break;
                }
                writer.Flush(0);
            }
            std::vector<uint8_t> seed = {form};
            const std::vector<uint8_t> bytes = ReadFile(scratch);
            seed.insert(seed.end(), bytes.begin(), bytes.end());
            seeds.push_back(seed);
        }
        std::vector<uint8_t> network(1 + ZInput::kSerializedSize, 3);
        unsigned char* cursor = network.data() + 1;
        frame.Serialize(cursor);
        seeds.push_back(network);
    }
    return seeds;
}

// Target inputs: a program of reads and skips over three files, then a stream the recording
// bundle wrote while the same program read them.
inline std::vector<std::vector<uint8_t>> FileBundleSeeds() {
    const char* const names[3] = {"data/a.txt", "b.bin", "Temp/Levels/c.lvl"};
    const std::string contents[3] = {"alpha beta gamma delta epsilon", "0123456789abcdef",
                                     "line one\nline two\nline three\n"};
    // Operation byte: kind in bits 0-1 (3 = skip), file in bits 2-3, count / 5 in bits 4-7.
    const std::vector<std::vector<uint8_t>> programs = {
        {0x21, 0x35, 0x13, 0xF9, 0x21, 0x45},
        {0x19, 0x19, 0x15, 0x19, 0x11, 0xF1, 0xF5, 0xF9},
    };
    std::vector<std::vector<uint8_t>> seeds;
    for (const std::vector<uint8_t>& program : programs) {
        const auto recording = boost::make_shared<SeedRecording>();
        const boost::shared_ptr<mv::file_bundle> bundle = mv::create_file_bundle(
            [&](const char* name) {
                for (int i = 0; i < 3; ++i) {
                    if (std::strcmp(name, names[i]) == 0) {
                        return boost::shared_ptr<mv::binary_reader>(
                            boost::make_shared<SeedFileReader>(contents[i]));
                    }
                }
                return boost::shared_ptr<mv::binary_reader>();
            },
            recording);
        boost::shared_ptr<mv::binary_reader> readers[3];
        for (uint8_t op : program) {
            const int file = (op >> 2) % 3;
            const size_t n = static_cast<size_t>(op >> 4) * 5;
            if (!readers[file]) {
                readers[file] = mv::open_file(*bundle, names[file]);
            } else if (op % 4 == 3) {
                readers[file]->skip(n);
            } else {
                std::vector<uint8_t> buffer(n);
                readers[file]->read(buffer.data(), n);
            }
        }
        // Program length in the low 5 bits; the stream handed out 9 bytes per read.
        std::vector<uint8_t> seed = {static_cast<uint8_t>(program.size() | 4 << 5)};
        seed.insert(seed.end(), program.begin(), program.end());
        seed.insert(seed.end(), recording->mBytes.begin(), recording->mBytes.end());
        seeds.push_back(seed);
    }
    return seeds;
}

}  // namespace fuzz
