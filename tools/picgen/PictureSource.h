#pragma once
// Pictures described in text: a palette, flat shapes and an articulated figure of capsule bones,
// rasterised into 8-bit palette indices (0 is transparent). Line based, '#' starts a comment;
// coordinates are pixels, x to the right, y down; angles are degrees from straight down,
// positive turning towards +x:
//
//   SIZE width height                 the picture (1..4096 each); required first
//   COLOR index RRGGBB                palette entry 1..255 (unset entries are black)
//   RECT index x y width height       shapes, drawn in order over what is already there
//   ELLIPSE index cx cy rx ry
//   CAPSULE index x0 y0 x1 y1 radius
//   ROOT x y                          where the figure's root bones start
//   BONE name parent length width index angle
//                                     a bone from its parent's end (parent '-': the root),
//                                     at `angle` turned on from its parent's direction
//   BALL name bone radius index       a disc at a bone's end (a head, a fist)
//   POSE name                         one picture of the figure: shapes first, then the
//     ANGLE bone degrees              bones in declaration order, then the balls, with these
//     SHIFT dx dy                     angles replacing the rest angles, the root moved by dx, dy
//   END
//
// Without a POSE block the source is one picture; with poses, one picture per pose.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;          // row by row, palette indices
    std::array<uint32_t, 256> palette{};  // 0xRRGGBB
};

class PictureSource final {
public:
    // False with `error` as "file:line: problem" on any fault.
    bool Parse(const std::string& path, const std::string& text, std::string* error);

    // The pose names in source order; empty for a source without poses.
    std::vector<std::string> PoseNames() const;
    // The picture of pose `index` (any index for a source without poses).
    IndexedPicture Render(size_t index) const;

private:
    struct Shape {
        enum class Kind { kRect, kEllipse, kCapsule } kind;
        uint8_t index;
        double a, b, c, d, e;
    };
    struct Bone {
        std::string name;
        int parent;  // -1: the root
        double length, width, angle;
        uint8_t index;
    };
    struct Ball {
        int bone;
        double radius;
        uint8_t index;
    };
    struct Pose {
        std::string name;
        std::vector<std::pair<int, double>> angles;
        double dx = 0, dy = 0;
    };

    int BoneIndex(const std::string& name) const;

    IndexedPicture mBlank;
    std::vector<Shape> mShapes;
    double mRootX = 0, mRootY = 0;
    std::vector<Bone> mBones;
    std::vector<Ball> mBalls;
    std::vector<Pose> mPoses;
};
