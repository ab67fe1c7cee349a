#pragma once
// The test character of tests/tools/charasm/data assembled into a temp folder: its pictures are
// written as PNGs first, then the source is parsed and written with the assembler.

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/TempDir.h"
#include "tests/tools/charasm/PngFile.h"
#include "tools/charasm/CharacterFileWriter.h"
#include "tools/charasm/CharacterSource.h"

class AssembledCharacter final {
public:
    static constexpr int kWidth = 37;
    static constexpr int kHeight = 20;

    AssembledCharacter() {
        mColour.resize(kWidth * kHeight);
        mShade.resize(kWidth * kHeight);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // A figure in the left two blocks; the right block column stays empty.
                const bool inside = x < 30 && (x + y) % 7 != 0;
                mColour[static_cast<size_t>(y * kWidth + x)] =
                    inside ? static_cast<uint8_t>(1 + (x / 4 + y) % 4) : 0;
                mShade[static_cast<size_t>(y * kWidth + x)] = static_cast<uint8_t>(16 + y);
            }
        }
        WriteGreyPng(mDir.file("body.png"), kWidth, kHeight, mColour);
        WriteGreyPng(mDir.file("body_shade.png"), kWidth, kHeight, mShade);
        std::ifstream source(std::string(VT_SOURCE_DIR) + "/tests/tools/charasm/data/Torvia.chr");
        std::ostringstream text;
        text << source.rdbuf();
        mDir.write("Torvia.chr", text.str());
        mOk = CharacterSource::Parse(mDir.file("Torvia.chr"), &mSource, &mError) &&
              CharacterFileWriter::Write(mSource, mDir.file("Torvia.foit"), &mError);
    }

    bool Ok() const { return mOk; }
    const std::string& Error() const { return mError; }
    std::string Path() const { return mDir.file("Torvia.foit"); }
    std::string Bytes() const { return mDir.read("Torvia.foit"); }
    const TempDir& Dir() const { return mDir; }
    // The colour index the picture has at (x, y); shade bytes where a colour is.
    uint8_t Colour(int x, int y) const { return mColour[static_cast<size_t>(y * kWidth + x)]; }
    const std::vector<uint8_t>& Colours() const { return mColour; }
    const std::vector<uint8_t>& Shades() const { return mShade; }

private:
    TempDir mDir;
    std::vector<uint8_t> mColour;
    std::vector<uint8_t> mShade;
    SourceCharacter mSource;
    std::string mError;
    bool mOk = false;
};
