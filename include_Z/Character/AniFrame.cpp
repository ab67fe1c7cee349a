/*
 * Loads, saves and looks up the pictures, centres, named points and boxes of one drawn frame.
 * ReadFromFile and WriteToFile walk the same record in the same order, with kPicBits telling both
 * which picture comes next, so a change to one needs its match in the other. Picture lookups go
 * through SetFor, which turns a kind into a set index. Points stay as read; the point getters
 * other than GetPtByNameRawValue subtract a set's centre on the way out.
 */
#include "include_Z/Character/AniFrame.h"

#include <algorithm>
#include <cstddef>

#include "render/CompressedImage.h"
#include "system/BufferedWriter.h"
#include "system/ChunkReader.h"
#include "system/DJB2Hash.h"
#include "system/RecordFields.h"

#include "morvane/poison_clock.h"

namespace {

int_point_struct Minus(const int_point_struct& a, const int_point_struct& b) {
    return int_point_struct{a.x - b.x, a.y - b.y};
}

// Bit 2k: picture of set k; bit 2k+1: its masked picture (sets 0..2); bits 6, 7: sets 3, 4.
struct PicBit {
    int set;
    bool masked;
};
// The order is part of the file format, for the flag bits and for the picture records after them.
// Flags 0x05 (bits 0 and 2) mean the plain pictures of sets 0 and 1, in that order.
constexpr PicBit kPicBits[8] = {{0, false}, {0, true}, {1, false}, {1, true},
                                {2, false}, {2, true}, {3, false}, {4, false}};

}  // namespace

AniFrame::AniFrame() = default;

// Defined here because the header only forward declares CompressedImage, and unique_ptr needs the
// whole type to delete it.
AniFrame::~AniFrame() = default;

void AniFrame::Clear() {
    mOrigin = int_point_struct::Zero;
    for (PicSet& set : mPicSets) {
        set.picture.reset();
        set.maskedPicture.reset();
        set.centre = int_point_struct::Zero;
    }
    mArtMemoryType = 0;
    mPoints.clear();
    for (std::vector<int_rect_struct>& list : mBoxes) {
        list.clear();
    }
}

bool AniFrame::ReadFromFile(ChunkReader& reader) {
    Clear();
    uint8_t count = 0;
    // Once ok turns false, the later reads are skipped, so nothing is taken from a stream that has
    // lost its place.
    bool ok = RecordFields::Read(&reader, this) && reader.Read(&count, 1) == 1;
    for (int i = 0; ok && i < count; ++i) {
        PtInfo_struct point;
        ok = RecordFields::Read(&reader, &point);
        mPoints.push_back(point);
    }
    uint8_t picFlags = 0;
    ok = ok && reader.Read(&picFlags, 1) == 1;
    for (int bit = 0; ok && bit < 8; ++bit) {
        if (!(picFlags & (1u << bit))) {
            continue;
        }
        auto image = std::make_unique<CompressedImage>();
        ok = image->ReadFromFile(reader, nullptr);
        PicSet& set = mPicSets[kPicBits[bit].set];
        (kPicBits[bit].masked ? set.maskedPicture : set.picture) = std::move(image);
    }
    // Five centres are stored whatever the flags say, so a set without a picture still takes its
    // eight bytes.
    for (PicSet& set : mPicSets) {
        ok = ok && reader.Read(&set.centre.x, 4) == 4 && reader.Read(&set.centre.y, 4) == 4;
    }
    for (std::vector<int_rect_struct>& list : mBoxes) {
        uint16_t boxes = 0;
        ok = ok && reader.Read(&boxes, 2) == 2;
        for (int i = 0; ok && i < boxes; ++i) {
            int_rect_struct box;
            ok = reader.Read(&box.top, 4) == 4 && reader.Read(&box.bottom, 4) == 4 &&
                 reader.Read(&box.left, 4) == 4 && reader.Read(&box.right, 4) == 4;
            list.push_back(box);
        }
    }
    // Drops the half-read point, picture or box that was stored before its result was checked.
    if (!ok) {
        Clear();
    }
    return ok;
}

void AniFrame::WriteToFile(BufferedWriter& writer) const {
    RecordFields::Write(&writer, *this);
    // The count is one byte, so it is capped and the loop follows the capped value: of 300 points
    // the first 255 are written and the record stays readable.
    const uint8_t count = static_cast<uint8_t>(std::min<size_t>(mPoints.size(), 255));
    writer.Write(&count, 1);
    for (size_t i = 0; i < count; ++i) {
        RecordFields::Write(&writer, mPoints[i]);
    }
    uint8_t picFlags = 0;
    for (int bit = 0; bit < 8; ++bit) {
        const PicSet& set = mPicSets[kPicBits[bit].set];
        // Sets 3 and 4 have no masked bit, so a masked picture held there would not be written.
        if (kPicBits[bit].masked ? set.maskedPicture != nullptr : set.picture != nullptr) {
            picFlags |= static_cast<uint8_t>(1u << bit);
        }
    }
    writer.Write(&picFlags, 1);
    for (int bit = 0; bit < 8; ++bit) {
        if (picFlags & (1u << bit)) {
            const PicSet& set = mPicSets[kPicBits[bit].set];
            (kPicBits[bit].masked ? set.maskedPicture : set.picture)
                ->WriteToFile(
                    writer, nullptr,
                    !(kPicBits[bit].masked ? set.maskedPicture : set.picture)->HoldsStreams());
        }
    }
    for (const PicSet& set : mPicSets) {
        set.centre.WriteToFile(writer);
    }
    for (const std::vector<int_rect_struct>& list : mBoxes) {
        const uint16_t boxes = static_cast<uint16_t>(std::min<size_t>(list.size(), 65535));
        writer.Write(&boxes, 2);
        for (size_t i = 0; i < boxes; ++i) {
            list[i].WriteToFile(writer);
        }
    }
}

int AniFrame::SetFor(PicType type) const {
    switch (type) {
        case 1:
        case 2:
        case 4:
        case 5:
            // Kinds 1 and 2 are their own set index; 4 and 5 map to sets 3 and 4.
            return type == 4 ? 3 : (type == 5 ? 4 : type);
        case 3:
            // Kinds 3 and 6 prefer the alternate picture and fall back to the normal one, so 3
            // gives set 1 when set 2 has no picture.
            return mPicSets[2].picture ? 2 : 1;
        case 6:
            return mPicSets[4].picture ? 4 : 3;
        default:
            return 0;
    }
}

CompressedImage* AniFrame::GetPic(PicType type) const {
    return mPicSets[SetFor(type)].picture.get();
}

CompressedImage* AniFrame::GetMaskedPic(PicType type) const {
    const int set = SetFor(type);
    return set >= 3 ? nullptr : mPicSets[set].maskedPicture.get();
}

bool AniFrame::HasAltPic() const {
    return mPicSets[2].picture != nullptr;
}

int_point_struct AniFrame::GetCenterPt(PicType type) const {
    const int set = SetFor(type);
    int_point_struct reference = mOrigin;
    if (set >= 3) {
        reference = int_point_struct{mOrigin.x >> 3, mOrigin.y >> 3};
    }
    return Minus(reference, mPicSets[set].centre);
}

// The first point with the hash wins. An unknown hash gives the origin's offset, so callers get a
// usable position but cannot tell that the name was absent.
int_point_struct AniFrame::GetPtByName(uint32_t hash) const {
    for (const PtInfo_struct& point : mPoints) {
        if (point.hash == hash) {
            return Minus(point.point, mPicSets[0].centre);
        }
    }
    return Minus(mOrigin, mPicSets[0].centre);
}

int_point_struct AniFrame::GetPtByNameRawValue(uint32_t hash) const {
    for (const PtInfo_struct& point : mPoints) {
        if (point.hash == hash) {
            return point.point;
        }
    }
    // Zero also stands for an absent name, which looks the same as a point stored at (0, 0).
    return int_point_struct::Zero;
}

int_point_struct AniFrame::GetOtherPt(int kind) const {
    static const uint32_t kHashes[6] = {DJB2Hash("Head", 5381u), DJB2Hash("Shoulder", 5381u),
                                        DJB2Hash("Hips", 5381u), DJB2Hash("Knees", 5381u),
                                        DJB2Hash("Feet", 5381u), DJB2Hash("Victim", 5381u)};
    if (kind < 1 || kind > 6) {
        return Minus(mOrigin, mPicSets[0].centre);
    }
    return GetPtByName(kHashes[kind - 1]);
}

const std::vector<int_rect_struct>& AniFrame::GetBoxes(int list) const {
    // As unsigned, a negative list becomes a huge number, so one comparison rejects both ends: -1
    // and 3 both give list 0.
    const unsigned index = static_cast<unsigned>(list);
    return mBoxes[index < kNumBoxLists ? index : 0];
}
