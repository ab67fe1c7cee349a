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
//   FIGURE file pose x y scale base   a shape: pose `pose` of another figure source (a path
//                                     relative to this file, itself without FIGURE), enlarged
//                                     `scale` times (1..8), its top-left at x, y; its index i
//                                     becomes base + i (i + base <= 255), and its colours fill
//                                     those entries (a later COLOR changes them)
//   TEXT index x y scale words...     a shape: the words in the built-in 5x7 capitals (A-Z, 0-9,
//                                     space and . , ! ? ' - :; lower case is drawn as capitals),
//                                     each dot `scale` pixels (1..8), 6 dots a letter
//   GLYPH tag x y width height advance
//                                     names a rectangle of the picture as the inline image glyph
//                                     "{tag}" of a font page (tag: 1-4 letters or digits, each
//                                     tag once; the rectangle inside the picture)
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

    // A GLYPH line: a rectangle of the picture that a font shows for its tag.
    struct GlyphRect {
        std::string tag;
        int x, y, width, height, advance;
    };
    const std::vector<GlyphRect>& Glyphs() const { return mGlyphs; }
    // The glyph rectangles as a font page's image glyph list: {"pageWidth", "pageHeight",
    // "glyphs": [{"tag", "x", "y", "width", "height", "advance"}]}, which fontbake takes.
    std::string DescribeGlyphsJson() const;

private:
    struct Shape {
        enum class Kind { kRect, kEllipse, kCapsule, kPicture } kind;
        uint8_t index;
        double a, b, c, d, e;
        // kPicture: the index of the pre-drawn picture in mPictures, placed at a, b.
        size_t picture = 0;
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
    // The FIGURE line's picture, drawn into mPictures; false with `problem` on any fault.
    bool AddFigure(const std::string& path, const std::vector<std::string>& words,
                   std::string* problem);
    // The TEXT line's dots, drawn into mPictures; false with `problem` for a character that has
    // no glyph.
    bool AddText(uint8_t index, double x, double y, int scale, const std::string& text,
                 std::string* problem);

    IndexedPicture mBlank;
    std::vector<Shape> mShapes;
    double mRootX = 0, mRootY = 0;
    std::vector<Bone> mBones;
    std::vector<Ball> mBalls;
    std::vector<Pose> mPoses;
    // Index pictures that FIGURE and TEXT shapes copy in, index 0 left transparent.
    std::vector<IndexedPicture> mPictures;
    std::vector<GlyphRect> mGlyphs;
    // Set on the source a FIGURE line reads, which may not read another.
    bool mNested = false;
};
