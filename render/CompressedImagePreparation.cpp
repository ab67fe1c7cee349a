// The preparation side of CompressedImage: from a source picture of working pixels to the
// block-and-stream record, through the steps of ImagePreparation and the encoder.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "render/CompressedImage.h"
#include "render/CompressedImageEncoder.h"

// The result of LoadImage is dropped here, so a refused source shows only as an image without
// blocks.
CompressedImage::CompressedImage(const loadParams_struct& params) : CompressedImage() {
    LoadImage(params, nullptr);
}

// The sides are checked before they are cast to size_t, where a negative one would become a huge
// area. The scan stops at the first masked pixel.
bool CompressedImage::MaskHasAnyPixels(const loadParams_struct& params) {
    if (params.pixels == nullptr || params.mask == nullptr || params.width <= 0 ||
        params.height <= 0) {
        return false;
    }
    const size_t area = static_cast<size_t>(params.width) * static_cast<size_t>(params.height);
    return std::any_of(params.mask, params.mask + area,
                       [](uint32_t value) { return value != 0xFFFFFFFFu; });
}

bool CompressedImage::PrepWorkSpace(const loadParams_struct& params, WorkPixels* work, int* w,
                                    int* h) {
    const int width = params.width;
    const int height = params.height;
    // These checks come before the first write, which is what leaves the outputs untouched on
    // refusal. They also bound the allocation: the largest side, 4096, gives 4096 + 256 + 1 = 4353
    // pixels per direction.
    if (params.pixels == nullptr || width < 1 || height < 1 || width > kMaxPreparedSide ||
        height > kMaxPreparedSide) {
        return false;
    }
    // Room for the 15-to-16 spreading that DuplicateEvery16thLine may do in place.
    const size_t room =
        static_cast<size_t>(width + width / 16 + 1) * static_cast<size_t>(height + height / 16 + 1);
    work->assign(room, intermediate_pixel_struct{});
    const size_t area = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Rows are packed at the picture's width, not at the enlarged one: pixel (x, y) is at y *
    // width + x, and the spare room lies behind the picture.
    std::copy(params.pixels, params.pixels + area, work->begin());
    // Without a mask the pixels keep the mask bytes they came with.
    if (params.mask != nullptr) {
        for (size_t i = 0; i < area; ++i) {
            (*work)[i].mask = params.mask[i] != 0xFFFFFFFFu ? 1 : 0;
        }
    }
    *w = width;
    *h = height;
    return true;
}

// The offset is zeroed at the start and written only after the coding succeeds, so a failed load
// never leaves the offset of a picture that was not stored.
bool CompressedImage::LoadImage(const loadParams_struct& params, int_point_struct* offsetOut,
                                WorkPixels* work) {
    Clear();
    if (offsetOut != nullptr) {
        *offsetOut = int_point_struct::Zero;
    }
    WorkPixels own;
    WorkPixels* area = work != nullptr ? work : &own;
    int w = 0;
    int h = 0;
    if (!PrepWorkSpace(params, area, &w, &h)) {
        return false;
    }
    if (MaskHasAnyPixels(params)) {
        ImagePreparation::MaskImage(area, w, h, false);
    }
    // Cropping also updates w and h, which the coding below must use. The result packs the left
    // columns in the low 32 bits and the top rows in the high ones: 0x0000000300000005 means x 5,
    // y 3.
    const uint64_t removed = ImagePreparation::CropImage(area, &w, &h);
    if (!CompressAndRLE(*area, w, h, params.halfResShading, params.noLighting)) {
        return false;
    }
    if (offsetOut != nullptr) {
        offsetOut->x = static_cast<int32_t>(removed & 0xFFFFFFFFu);
        offsetOut->y = static_cast<int32_t>(removed >> 32);
    }
    return true;
}

bool CompressedImage::CompressAndRLE(const WorkPixels& pixels, int w, int h, bool halfResShading,
                                     bool noLighting) {
    Clear();
    // More pixels than w x h are accepted, since the working area has spare room; only too few are
    // refused.
    if (w < 0 || h < 0 || static_cast<size_t>(w) * static_cast<size_t>(h) > pixels.size()) {
        return false;
    }
    CompressedImagePixels planes;
    planes.width = w;
    planes.height = h;
    const size_t area = static_cast<size_t>(w) * static_cast<size_t>(h);
    planes.normal.assign(area, 0);
    planes.lineShade.assign(area, 0);
    planes.colour.assign(area, 0);
    for (size_t i = 0; i < area; ++i) {
        const intermediate_pixel_struct& p = pixels[i];
        if (p.colour == 0 && p.line == 0) {
            continue;  // empty: leaves its block out when the whole block is empty
        }
        planes.colour[i] = p.colour;
        // Line and shade share one byte; the encoder takes the top three bits as line when it
        // drops shade.
        planes.lineShade[i] = static_cast<uint8_t>(ImagePreparation::QuantizeLineValue(p.line) |
                                                   ImagePreparation::QuantizeShadeValue(p.shade));
        // Only the low four bits of each part survive: x 0x1A and y 3 give 0xA3.
        planes.normal[i] = static_cast<uint8_t>(((p.normalX & 15) << 4) | (p.normalY & 15));
    }
    return CompressedImageEncoder::Encode(planes, halfResShading, noLighting, this);
}

bool CompressedImage::MakeLightWeight(std::vector<uint8_t>* artMemory) {
    // Stream 0 is empty after a move, so a second call returns false and appends nothing.
    if (!HoldsStreams()) {
        return false;
    }
    // The sum includes the sentinel and is taken in 64 bits, because the offsets are stored as
    // int32_t.
    const uint64_t total = static_cast<uint64_t>(artMemory->size()) + mStreams[0].size() +
                           mStreams[1].size() + mStreams[2].size() + 1;
    if (total > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
        return false;
    }
    int offset = static_cast<int>(artMemory->size());
    // Must run before the loop, which empties the streams whose lengths are recorded here. The
    // loop then appends them in the same order, matching the recorded places.
    SetRenderMemInfo(offset);
    for (std::vector<uint8_t>& stream : mStreams) {
        artMemory->insert(artMemory->end(), stream.begin(), stream.end());
        stream.clear();
        stream.shrink_to_fit();
    }
    // The sentinel is not part of the recorded stream sizes; the next image appended starts behind
    // it.
    artMemory->push_back(kArtSentinel);
    return true;
}
