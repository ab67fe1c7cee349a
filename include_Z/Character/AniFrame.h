#pragma once
// One drawn frame of a character definition: compressed pictures in five sets (set 0 drawn with
// the body, 1 the body, 2 an alternate body, 3 and 4 eighth-scale stand-ins for 1 and 2) with a
// centre point each, named points and three box lists (0 attack, 1 vulnerable, 2 body; the first
// body box is the collision box). Owned by its definition's frame list, never copied; fight
// objects borrow it. Coordinates are picture units. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "system/int_point_struct.h"
#include "system/int_rect_struct.h"

class BufferedWriter;
class ChunkReader;
class CompressedImage;

class AniFrame final {
public:
    using PicType = int;
    static constexpr int kNumPicSets = 5;
    static constexpr int kNumBoxLists = 3;

    struct PtInfo_struct {
        uint32_t hash = 0;
        int_point_struct point;

        template <class V>
        void Fields(V& v) {
            v(hash, 4);
            v(point.x, 4);
            v(point.y, 4);
        }
    };

    struct PicSet {
        std::unique_ptr<CompressedImage> picture;
        std::unique_ptr<CompressedImage> maskedPicture;
        int_point_struct centre;
    };

    AniFrame();
    ~AniFrame();
    AniFrame(const AniFrame&) = delete;
    AniFrame& operator=(const AniFrame&) = delete;

    // The fixed head of the record.
    template <class V>
    void Fields(V& v) {
        v(mOrigin.x, 4);
        v(mOrigin.y, 4);
        v(mArtMemoryType, 1);
    }

    // Replaces everything the frame held. False when the stream ran short or a picture record
    // is damaged; the frame is then left empty.
    bool ReadFromFile(ChunkReader& reader);
    void WriteToFile(BufferedWriter& writer) const;

    CompressedImage* GetPic(PicType type) const;
    CompressedImage* GetMaskedPic(PicType type) const;
    bool HasAltPic() const;
    // The reference point of the kind minus its centre.
    int_point_struct GetCenterPt(PicType type) const;
    int_point_struct GetPtByName(uint32_t hash) const;
    int_point_struct GetPtByNameRawValue(uint32_t hash) const;
    // 1 Head, 2 Shoulder, 3 Hips, 4 Knees, 5 Feet, 6 Victim; others give the origin's offset.
    int_point_struct GetOtherPt(int kind) const;
    // List 0, 1 or 2; any other value gives list 0.
    const std::vector<int_rect_struct>& GetBoxes(int list) const;

    int GetArtMemoryType() const { return mArtMemoryType; }

    int_point_struct mOrigin;
    std::array<PicSet, kNumPicSets> mPicSets;
    uint8_t mArtMemoryType = 0;
    std::vector<PtInfo_struct> mPoints;
    std::array<std::vector<int_rect_struct>, kNumBoxLists> mBoxes;

private:
    // Index of the set a kind draws from.
    int SetFor(PicType type) const;
    void Clear();
};

static_assert(std::is_trivially_copyable<AniFrame::PtInfo_struct>::value &&
                  sizeof(AniFrame::PtInfo_struct) == 12,
              "named points are copied as bytes");
