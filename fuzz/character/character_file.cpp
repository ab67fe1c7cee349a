// Character files over arbitrary bytes. Byte 0 picks the ChunkReader's buffer size and, in its
// lowest bit, the input: a whole character file (entry at offset 0; its select head is also read
// on its own) or one compressed-image record. What reads is then used the way the game uses it:
// pictures are decoded into an atlas, palette pictures are built, art sentinels are cleared in a
// small art block, the definition is copied. A damaged file must be refused, never read or
// written out of bounds.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "fuzz/FuzzSupport.h"
#include "include_Z/Character/CharacterSelectInfo.h"
#include "include_Z/Character/Palette.h"
#include "include_Z/Character/SpriteData.h"
#include "morvane/exception.h"
#include "morvane/iterator_reader.h"
#include "render/CompressedImage.h"
#include "system/ChunkReader.h"

namespace {

constexpr uint32_t kBufferSizes[] = {1, 7, 64, 65536};
constexpr int kAtlasWidth = 64;

std::vector<uint8_t>& Atlas() {
    static std::vector<uint8_t> atlas(static_cast<size_t>(kAtlasWidth) * 16 * 4 * 128 * 16);
    return atlas;
}

void Decode(CompressedImage* image, const uint8_t* art, size_t artSize) {
    // Placed at the end of the atlas so that any write past the image's blocks leaves it.
    const int start = kAtlasWidth * 128 - image->GetNumBlocksExtant();
    if (start < 0) {
        return;
    }
    const uint8_t* data = nullptr;
    if (!image->HoldsStreams()) {
        const int64_t end =
            static_cast<int64_t>(image->GetRenderMemOffset()) + image->GetRenderMemTotalSize();
        if (art == nullptr || image->GetRenderMemOffset() < 0 ||
            end > static_cast<int64_t>(artSize)) {
            return;
        }
        data = art + image->GetRenderMemOffset();
    }
    image->SetAtlasStartBlock(start);
    uint8_t* lanes[3] = {&Atlas()[2], &Atlas()[1], &Atlas()[0]};
    image->UnRLEToTexture(lanes, kAtlasWidth, data, -1);
}

void UseDefinition(SpriteData* data) {
    std::vector<uint8_t> art(4096, 0xBB);
    for (const std::unique_ptr<AniFrame>& frame : *data->GetFrames()) {
        for (AniFrame::PicSet& set : frame->mPicSets) {
            for (CompressedImage* image : {set.picture.get(), set.maskedPicture.get()}) {
                if (image != nullptr) {
                    Decode(image, art.data(), art.size());
                }
            }
        }
    }
    data->SetArtMemory(ArtMemoryType::kPointChar, art.data(), art.size());
    data->UnsetAllArtSentinelBytes();
    if (Palette* palette = data->GetPalette()) {
        std::vector<uint8_t> picture(Palette::kPaletteTextureBytes);
        std::vector<uint8_t> features(Palette::kFeatureTextureBytes);
        for (int t = 0; t < palette->GetNumPalettes() && t < 4; ++t) {
            palette->GeneratePaletteTexture(t, false, picture.data());
            palette->GeneratePaletteTexture(t, true, picture.data());
            palette->UpdateShaderFeatureTexture(t, nullptr, 0, features.data());
            palette->UpdateShaderFeatureTexture(t, &data->mSlots, 1, features.data());
        }
    }
    const std::unique_ptr<SpriteData> copy = data->copyData();
    FUZZ_CHECK(copy->GetNumStates() == data->GetNumStates());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const uint32_t bufferSize =
        kBufferSizes[(data[0] >> 1) % (sizeof(kBufferSizes) / sizeof(kBufferSizes[0]))];
    mv::iterator_reader<const char*> memory(reinterpret_cast<const char*>(data + 1), size - 1);
    ChunkReader reader(bufferSize);
    reader.Open(boost::shared_ptr<mv::binary_reader>(&memory, [](mv::binary_reader*) {}));
    try {
        if (data[0] & 1) {
            CompressedImage image;
            int_point_struct offset;
            if (image.ReadFromFile(reader, &offset)) {
                Decode(&image, data + 1, size - 1);
            }
        } else {
            // The select head is read on its own, as the character select does at start-up.
            mv::iterator_reader<const char*> head(reinterpret_cast<const char*>(data + 1),
                                                  size - 1);
            ChunkReader headReader(bufferSize);
            headReader.Open(boost::shared_ptr<mv::binary_reader>(&head, [](mv::binary_reader*) {}));
            headReader.SetPosition(4);
            CharacterSelectInfo info;
            info.ReadFromFile(headReader);
            if (std::unique_ptr<SpriteData> definition = SpriteData::Load(reader, 0, "", 0)) {
                UseDefinition(definition.get());
            }
        }
    } catch (const mv::x_exception&) {
        // A stream failure the engine reports through its own family.
    }
    return 0;
}
