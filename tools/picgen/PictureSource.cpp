/*
 * Turns a line-based picture description into lists of shapes, bones, balls, poses and glyph
 * rectangles, and rasterises them on request. Parse runs first and fills the members; Render then
 * copies the blank picture and paints over the copy, so one source can be rendered pose after
 * pose. FIGURE and TEXT lines are drawn into small index pictures while parsing, and Render only
 * stamps them in place. Parse adds to the members without clearing them and accepts one SIZE, so
 * an object takes one source text.
 */
#include "tools/picgen/PictureSource.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tools/picgen/DotFont.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Accepts a word only if strtod consumes it whole, so "12px" fails at the 'p'. An empty word would
// end on the terminator and look consumed, hence its own test. Infinity and NaN are refused, and
// the bound of one million keeps a coordinate well within int when it is cast later.
bool Number(const std::string& word, double* value) {
    char* end = nullptr;
    *value = std::strtod(word.c_str(), &end);
    return !word.empty() && *end == '\0' && std::isfinite(*value) && std::fabs(*value) < 1e6;
}

// Distance from a point to the nearest point of a segment: the point is projected onto the line as
// a fraction t of the segment's length. A segment of no length would divide by zero, so t is 0
// there and the result is the distance to that single point.
double SegmentDistance(double px, double py, double x0, double y0, double x1, double y1) {
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / length2 : 0;
    // Clamping keeps the nearest point on the segment. From (0,0) to (10,0), the point (13,4)
    // gives t = 1.3, clamped to 1, so the distance is measured to (10,0) and is 5.
    t = std::max(0.0, std::min(1.0, t));
    return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
}

// Pixel centres inside the shape take its index; only the box around it is visited.
template <class Inside>
void Fill(IndexedPicture* picture, uint8_t index, double left, double top, double right,
          double bottom, Inside inside) {
    // The box is rounded outwards, so 2.3 to 5.1 visits columns 2 to 6, and `inside` rejects what
    // is too much. Clamping to the picture keeps the writes within `pixels`; a shape wholly
    // outside leaves an empty range and draws nothing.
    const int x0 = std::max(0, static_cast<int>(std::floor(left)));
    const int y0 = std::max(0, static_cast<int>(std::floor(top)));
    const int x1 = std::min(picture->width - 1, static_cast<int>(std::ceil(right)));
    const int y1 = std::min(picture->height - 1, static_cast<int>(std::ceil(bottom)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            // Index 0 is written like any other, so a shape drawn with it clears pixels back to
            // transparent.
            if (inside(x + 0.5, y + 0.5)) {
                picture->pixels[static_cast<size_t>(y) * picture->width + x] = index;
            }
        }
    }
}

void Capsule(IndexedPicture* picture, uint8_t index, double x0, double y0, double x1, double y1,
             double radius) {
    // The box of the two end points, grown by the radius on each side, holds the rounded ends too.
    // Equal end points give a disc.
    Fill(picture, index, std::min(x0, x1) - radius, std::min(y0, y1) - radius,
         std::max(x0, x1) + radius, std::max(y0, y1) + radius,
         [&](double x, double y) { return SegmentDistance(x, y, x0, y0, x1, y1) <= radius; });
}

// Whole numbers in 1..8 only: a larger scale would be a mistake in a source.
bool Scale(double value, int* scale) {
    // The range is tested before the cast, so the conversion to int is exact: 2 passes, 2.5 and 9
    // do not.
    if (value < 1 || value > 8 || value != std::floor(value)) {
        return false;
    }
    *scale = static_cast<int>(value);
    return true;
}

}  // namespace

// Reads, checks, renders and enlarges the other source at once, so Render never opens a file.
// Parse has already made sure of seven words: the file in w[1], the pose in w[2], then x, y, scale
// and base, which land in n[0] to n[3].
bool PictureSource::AddFigure(const std::string& path, const std::vector<std::string>& w,
                              std::string* problem) {
    double n[4] = {};
    for (int i = 0; i < 4; ++i) {
        if (!Number(w[3 + static_cast<size_t>(i)], &n[i])) {
            *problem = "not a number: " + w[3 + static_cast<size_t>(i)];
            return false;
        }
    }
    int scale = 0;
    if (!Scale(n[2], &scale)) {
        *problem = "the scale is a whole number 1..8";
        return false;
    }
    // The base stops at 254 so that at least index 1 still has a palette entry, 255, to move to.
    if (n[3] < 0 || n[3] > 254 || n[3] != std::floor(n[3])) {
        *problem = "not a palette base: " + w[6];
        return false;
    }
    const int base = static_cast<int>(n[3]);
    // The directory part of the host's path is kept with its slash: "art/card.txt" naming
    // "hero.txt" opens "art/hero.txt". A path without a slash leaves the name as it is.
    const size_t slash = path.rfind('/');
    const std::string file =
        (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + w[1];
    if (mNested) {
        // One level only: a figure of figures could name itself.
        *problem = "a FIGURE inside a FIGURE's source";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        *problem = "cannot read " + file;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    PictureSource figure;
    // Has to be set before Parse, because the nested source's own FIGURE lines are met and refused
    // during that call.
    figure.mNested = true;
    std::string nested;
    // The nested message already carries its own file and line. Parse puts the host's file and
    // line in front, so both places can be found.
    if (!figure.Parse(file, text.str(), &nested)) {
        *problem = nested;
        return false;
    }
    const std::vector<std::string> poses = figure.PoseNames();
    // PoseNames follows the order of mPoses, so the position found is also the index Render wants.
    // A source without any POSE has no name to match and cannot be used as a FIGURE.
    const auto it = std::find(poses.begin(), poses.end(), w[2]);
    if (it == poses.end()) {
        *problem = file + " has no POSE " + w[2];
        return false;
    }
    const IndexedPicture drawn = figure.Render(static_cast<size_t>(it - poses.begin()));
    IndexedPicture placed;
    placed.width = drawn.width * scale;
    placed.height = drawn.height * scale;
    placed.pixels.assign(static_cast<size_t>(placed.width) * placed.height, 0);
    for (int y = 0; y < placed.height; ++y) {
        for (int x = 0; x < placed.width; ++x) {
            // Integer division repeats each source dot `scale` times both ways: at scale 3,
            // columns 0 to 2 read source column 0 and column 3 reads source column 1.
            const uint8_t i =
                drawn.pixels[static_cast<size_t>(y / scale) * drawn.width + x / scale];
            // Only indices that appear in the drawn pose are checked. With base 250, index 5
            // becomes 255 and passes, while 6 is refused. Index 0 stays 0 whatever the base, or
            // the figure's transparent ground would turn solid.
            if (i != 0 && i + base > 255) {
                *problem = "index " + std::to_string(i) + " + base " + w[6] + " passes 255";
                return false;
            }
            placed.pixels[static_cast<size_t>(y) * placed.width + x] =
                i == 0 ? 0 : static_cast<uint8_t>(i + base);
        }
    }
    // Colours move by the same base as the pixels. An entry of 0 counts as unset and leaves the
    // host's colour alone. As this happens while the line is parsed, a COLOR further down still
    // replaces the entry.
    for (int i = 1; i + base <= 255; ++i) {
        if (drawn.palette[static_cast<size_t>(i)] != 0) {
            mBlank.palette[static_cast<size_t>(i + base)] = drawn.palette[static_cast<size_t>(i)];
        }
    }
    // The picture is stored first, so that size() - 1 in the next line is its place. The shape
    // holds an index and not a pointer, since mPictures may move its elements as it grows.
    mPictures.push_back(std::move(placed));
    mShapes.push_back({Shape::Kind::kPicture, 0, n[0], n[1], 0, 0, 0, mPictures.size() - 1});
    return true;
}

// Draws the words into a picture of their own, with 0 for the ground so that only the dots cover
// what lies beneath. The position is left to Render, which also clips words that run over the
// edge.
bool PictureSource::AddText(uint8_t index, double x, double y, int scale, const std::string& text,
                            std::string* problem) {
    IndexedPicture dots;
    // Each letter takes its full advance, the gap after the last one included: two letters at
    // scale 2 make 2 * 6 * 2 = 24 pixels.
    dots.width = std::max<int>(1, static_cast<int>(text.size()) * DotFont::kAdvance * scale);
    dots.height = DotFont::kHeight * scale;
    dots.pixels.assign(static_cast<size_t>(dots.width) * dots.height, 0);
    for (size_t c = 0; c < text.size(); ++c) {
        std::array<uint8_t, DotFont::kHeight> rows{};
        if (!DotFont::Glyph(text[c], &rows)) {
            *problem = std::string("no glyph for '") + text[c] + "'";
            return false;
        }
        for (int row = 0; row < DotFont::kHeight * scale; ++row) {
            for (int col = 0; col < DotFont::kWidth * scale; ++col) {
                // The row's leftmost dot is bit 4, so the shift falls as the column rises: at
                // scale 2, columns 2 and 3 are dot 1 and test bit 3.
                if ((rows[static_cast<size_t>(row / scale)] >> (4 - col / scale) & 1) != 0) {
                    // The letter's left edge plus the column inside it: at scale 2 the third
                    // letter, c = 2, starts at pixel 24.
                    const size_t px = c * DotFont::kAdvance * static_cast<size_t>(scale) +
                                      static_cast<size_t>(col);
                    dots.pixels[static_cast<size_t>(row) * dots.width + px] = index;
                }
            }
        }
    }
    mPictures.push_back(std::move(dots));
    mShapes.push_back({Shape::Kind::kPicture, index, x, y, 0, 0, 0, mPictures.size() - 1});
    return true;
}

// Names are unique because Parse refuses a second bone of the same name, so the first match is the
// only one. The -1 for an unknown name is also the mark of a root bone in Bone::parent, so callers
// must test it before storing it.
int PictureSource::BoneIndex(const std::string& name) const {
    for (size_t i = 0; i < mBones.size(); ++i) {
        if (mBones[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Works line by line and stops at the first fault, leaving the members filled up to that point;
// after false the source is not to be rendered.
bool PictureSource::Parse(const std::string& path, const std::string& text, std::string* error) {
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    // The open POSE block, or null outside one. It points into mPoses, which is sound because a
    // POSE line inside a block is refused, so the vector cannot grow while the pointer is in use.
    Pose* pose = nullptr;
    auto fail = [&](const std::string& problem) {
        *error = path + ":" + std::to_string(lineNumber) + ": " + problem;
        return false;
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        // The comment is cut before the words are split, so '#' cannot be part of a name or of the
        // words of a TEXT.
        const size_t hash = line.find('#');
        if (hash != std::string::npos) {
            line.erase(hash);
        }
        std::istringstream stream(line);
        std::vector<std::string> w;
        for (std::string word; stream >> word;) {
            w.push_back(word);
        }
        if (w.empty()) {
            continue;
        }
        const std::string& key = w[0];
        // Runs parallel to `w`: n[i] is the value of w[i], and stays 0 for words that are names or
        // have not been read as numbers.
        std::vector<double> n(w.size(), 0.0);
        // The words from `from` on are numbers, and there are exactly `count` words.
        auto numbers = [&](size_t count, size_t from) {
            // `count` includes the keyword, so the message takes one off: RECT asks for 6 words
            // and reports 5 values.
            if (w.size() != count) {
                return fail(key + " takes " + std::to_string(count - 1) + " values");
            }
            for (size_t i = from; i < w.size(); ++i) {
                if (!Number(w[i], &n[i])) {
                    return fail("not a number: " + w[i]);
                }
            }
            return true;
        };
        // Looks at n[i], so the word must have gone through Number first. It reports its own
        // fault, and callers just return false.
        auto paletteIndex = [&](size_t i, uint8_t* index) {
            if (n[i] < 0 || n[i] > 255 || n[i] != std::floor(n[i])) {
                return fail("not a palette index: " + w[i]);
            }
            *index = static_cast<uint8_t>(n[i]);
            return true;
        };
        // A width of 0 means that no SIZE has been read. Later lines count on the size, as GLYPH
        // does when it checks its rectangle against the picture.
        if (key != "SIZE" && mBlank.width == 0) {
            return fail("SIZE must come first");
        }
        uint8_t index = 0;
        // Inside a block only the block's own keywords are known, so a shape or bone before END is
        // an error and not quietly taken as part of the source.
        if (pose != nullptr) {
            if (key == "END") {
                pose = nullptr;
            } else if (key == "ANGLE") {
                if (!numbers(3, 2)) {
                    return false;
                }
                // The name is looked up at once, so a bone must be declared above the poses that
                // turn it.
                const int bone = BoneIndex(w[1]);
                if (bone < 0) {
                    return fail("no bone named " + w[1]);
                }
                pose->angles.emplace_back(bone, n[2]);
            } else if (key == "SHIFT") {
                if (!numbers(3, 1)) {
                    return false;
                }
                pose->dx = n[1];
                pose->dy = n[2];
            } else {
                return fail("a POSE holds ANGLE, SHIFT and END, not " + key);
            }
        } else if (key == "SIZE") {
            if (mBlank.width != 0) {
                return fail("a second SIZE");
            }
            if (!numbers(3, 1)) {
                return false;
            }
            // The lower bound matters beyond the picture itself: a width under 1 would be cast to
            // 0 and read as a missing SIZE.
            if (n[1] < 1 || n[1] > 4096 || n[2] < 1 || n[2] > 4096) {
                return fail("the size lies in 1..4096");
            }
            mBlank.width = static_cast<int>(n[1]);
            mBlank.height = static_cast<int>(n[2]);
            mBlank.pixels.assign(static_cast<size_t>(mBlank.width) * mBlank.height, 0);
        } else if (key == "COLOR") {
            // The tests run left to right, so w[1] is touched only when it exists. When
            // paletteIndex has already written a message, that one is kept; this is told by
            // `error` being non-empty, so the caller has to pass in an empty string. Index 0 is
            // refused because it stands for transparent.
            if (w.size() != 3 || !Number(w[1], &n[1]) || !paletteIndex(1, &index) || index == 0) {
                return error->empty() ? fail("COLOR takes an index 1..255 and a colour") : false;
            }
            char* end = nullptr;
            const unsigned long colour = std::strtoul(w[2].c_str(), &end, 16);
            // Both tests are needed: the length refuses short forms such as "FFF", and the end
            // pointer refuses six characters that are not all read as base 16.
            if (w[2].size() != 6 || *end != '\0') {
                return fail("not a RRGGBB colour: " + w[2]);
            }
            mBlank.palette[index] = static_cast<uint32_t>(colour);
        } else if (key == "RECT" || key == "ELLIPSE" || key == "CAPSULE") {
            const size_t count = key == "CAPSULE" ? 7 : 6;
            if (!numbers(count, 1) || !paletteIndex(1, &index)) {
                return false;
            }
            const Shape::Kind kind = key == "RECT"      ? Shape::Kind::kRect
                                     : key == "ELLIPSE" ? Shape::Kind::kEllipse
                                                        : Shape::Kind::kCapsule;
            // The last value is the height, the vertical radius or the capsule's radius. n[4] is a
            // width or horizontal radius except for a capsule, where it is the x of the second end
            // and may be negative.
            if (n[count - 1] < 0 || (kind != Shape::Kind::kCapsule && n[4] < 0)) {
                return fail("a size or radius is negative");
            }
            // What a to d mean depends on the kind: corner and size, centre and radii, or two end
            // points. Only a capsule has a seventh word, its radius, which goes into e.
            mShapes.push_back({kind, index, n[2], n[3], n[4], n[5], count == 7 ? n[6] : 0});
        } else if (key == "FIGURE") {
            if (w.size() != 7) {
                return fail("FIGURE takes a file, a pose, x, y, a scale and a palette base");
            }
            std::string problem;
            if (!AddFigure(path, w, &problem)) {
                return fail(problem);
            }
        } else if (key == "TEXT") {
            int scale = 0;
            if (w.size() < 6) {
                return fail("TEXT takes an index, x, y, a scale and words");
            }
            for (size_t i = 1; i < 5; ++i) {
                if (!Number(w[i], &n[i])) {
                    return fail("not a number: " + w[i]);
                }
            }
            if (!paletteIndex(1, &index)) {
                return false;
            }
            if (!Scale(n[4], &scale)) {
                return fail("the scale is a whole number 1..8");
            }
            // The words were split at white space and are joined again with one space each, so
            // wider gaps in the source shrink to one.
            std::string words = w[5];
            for (size_t i = 6; i < w.size(); ++i) {
                words += " " + w[i];
            }
            std::string problem;
            if (!AddText(index, n[2], n[3], scale, words, &problem)) {
                return fail(problem);
            }
        } else if (key == "GLYPH") {
            if (!numbers(7, 2)) {
                return false;
            }
            const std::string& tag = w[1];
            if (tag.size() > 4 ||
                tag.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                      "0123456789") != std::string::npos) {
                return fail("a glyph tag is 1-4 letters or digits: " + tag);
            }
            for (const GlyphRect& other : mGlyphs) {
                if (other.tag == tag) {
                    return fail("a second glyph tagged " + tag);
                }
            }
            // The bound also keeps the sums below small: x + width is at most 8192.
            for (size_t i = 2; i < 7; ++i) {
                if (n[i] != std::floor(n[i]) || n[i] < 0 || n[i] > 4096) {
                    return fail("not a whole number of pixels: " + w[i]);
                }
            }
            const GlyphRect glyph{tag,
                                  static_cast<int>(n[2]),
                                  static_cast<int>(n[3]),
                                  static_cast<int>(n[4]),
                                  static_cast<int>(n[5]),
                                  static_cast<int>(n[6])};
            // The right and bottom edges may touch the picture's: in a picture 64 wide, x 60 with
            // width 4 fits and width 5 does not. The advance is free of this test, as it is no
            // part of the rectangle.
            if (glyph.width == 0 || glyph.height == 0 || glyph.x + glyph.width > mBlank.width ||
                glyph.y + glyph.height > mBlank.height) {
                return fail("the glyph " + tag + " is empty or reaches outside the picture");
            }
            mGlyphs.push_back(glyph);
        } else if (key == "ROOT") {
            if (!numbers(3, 1)) {
                return false;
            }
            mRootX = n[1];
            mRootY = n[2];
        } else if (key == "BONE") {
            if (!numbers(7, 3) || !paletteIndex(5, &index)) {
                return false;
            }
            if (BoneIndex(w[1]) >= 0) {
                return fail("a second bone named " + w[1]);
            }
            // Both "-" and an unknown name give -1 here, and the next test tells them apart. As
            // only bones already in the list are found, a parent's index is lower than its child's
            // and a bone cannot name itself; Render's single pass depends on that.
            const int parent = w[2] == "-" ? -1 : BoneIndex(w[2]);
            if (w[2] != "-" && parent < 0) {
                return fail("no bone named " + w[2]);
            }
            if (n[3] < 0 || n[4] < 0) {
                return fail("a length or width is negative");
            }
            mBones.push_back({w[1], parent, n[3], n[4], n[6], index});
        } else if (key == "BALL") {
            if (!numbers(5, 3) || !paletteIndex(4, &index)) {
                return false;
            }
            const int bone = BoneIndex(w[2]);
            if (bone < 0) {
                return fail("no bone named " + w[2]);
            }
            if (n[3] < 0) {
                return fail("a radius is negative");
            }
            // A ball keeps its bone by index. Bones are only ever appended, so the index stays
            // right when more follow.
            mBalls.push_back({bone, n[3], index});
        } else if (key == "POSE") {
            // The name becomes a file name: letters, digits, '_' and '-' only.
            if (w.size() != 2 ||
                w[1].find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklm"
                                       "nopqrstuvwxyz0123456789_-") != std::string::npos) {
                return fail("POSE takes a name of letters, digits, '_' and '-'");
            }
            for (const Pose& other : mPoses) {
                if (other.name == w[1]) {
                    return fail("a second pose named " + w[1]);
                }
            }
            mPoses.push_back({w[1], {}, 0, 0});
            pose = &mPoses.back();
        } else {
            return fail("unknown keyword " + key);
        }
    }
    // Reached at the end of the text, so the line number in this message is that of the last line
    // and not of the POSE.
    if (pose != nullptr) {
        return fail("POSE " + pose->name + " has no END");
    }
    if (mBlank.width == 0) {
        return fail("no SIZE");
    }
    return true;
}

std::string PictureSource::DescribeGlyphsJson() const {
    // An explicit array makes a source without GLYPH lines give [] and not null.
    nlohmann::json glyphs = nlohmann::json::array();
    for (const GlyphRect& g : mGlyphs) {
        glyphs.push_back({{"tag", g.tag},
                          {"x", g.x},
                          {"y", g.y},
                          {"width", g.width},
                          {"height", g.height},
                          {"advance", g.advance}});
    }
    const nlohmann::json page = {
        {"pageWidth", mBlank.width}, {"pageHeight", mBlank.height}, {"glyphs", glyphs}};
    return page.dump(1) + "\n";
}

std::vector<std::string> PictureSource::PoseNames() const {
    std::vector<std::string> names;
    for (const Pose& pose : mPoses) {
        names.push_back(pose.name);
    }
    return names;
}

// Paints in a fixed order, later over earlier: shapes, bones, balls. Palette and shapes are the
// same for each pose; only the bones and the balls on them differ.
IndexedPicture PictureSource::Render(size_t which) const {
    IndexedPicture picture = mBlank;
    for (const Shape& s : mShapes) {
        switch (s.kind) {
            case Shape::Kind::kRect:
                Fill(&picture, s.index, s.a, s.b, s.a + s.c, s.b + s.d, [&](double x, double y) {
                    // The left and top edges count and the right and bottom ones do not, so
                    // neighbouring rectangles share no pixel: x 10 with width 5 fills columns 10
                    // to 14.
                    return x >= s.a && x < s.a + s.c && y >= s.b && y < s.b + s.d;
                });
                break;
            case Shape::Kind::kEllipse:
                Fill(&picture, s.index, s.a - s.c, s.b - s.d, s.a + s.c, s.b + s.d,
                     [&](double x, double y) {
                         // A radius of 0 would divide by zero; the value 2 puts each point
                         // outside, so a flat ellipse draws nothing.
                         const double u = s.c > 0 ? (x - s.a) / s.c : 2;
                         const double v = s.d > 0 ? (y - s.b) / s.d : 2;
                         return u * u + v * v <= 1.0;
                     });
                break;
            case Shape::Kind::kCapsule:
                Capsule(&picture, s.index, s.a, s.b, s.c, s.d, s.e);
                break;
            case Shape::Kind::kPicture: {
                // Copied dot for dot, clipped to the picture; index 0 leaves what is there.
                const IndexedPicture& from = mPictures[s.picture];
                // Floor and not a plain cast, which would round towards zero: -0.5 goes to -1, in
                // the same direction as positive positions.
                const int left = static_cast<int>(std::floor(s.a));
                const int top = static_cast<int>(std::floor(s.b));
                // A negative offset skips the rows that lie above the picture: with top = -3 the
                // copy starts at source row 3, which lands on row 0. Columns are handled the same
                // way, so the target is never negative.
                for (int y = std::max(0, -top); y < from.height && top + y < picture.height; ++y) {
                    for (int x = std::max(0, -left); x < from.width && left + x < picture.width;
                         ++x) {
                        const uint8_t i = from.pixels[static_cast<size_t>(y) * from.width + x];
                        if (i != 0) {
                            picture
                                .pixels[static_cast<size_t>(top + y) * picture.width + left + x] =
                                i;
                        }
                    }
                }
                break;
            }
        }
    }
    // Balls need no look here, since a BALL line is refused unless its bone exists.
    if (mBones.empty()) {
        return picture;
    }
    // An index past the last pose draws the figure at its rest angles, which is also how a source
    // without poses is drawn.
    const Pose* pose = which < mPoses.size() ? &mPoses[which] : nullptr;
    std::vector<double> angle(mBones.size());
    for (size_t i = 0; i < mBones.size(); ++i) {
        angle[i] = mBones[i].angle;
    }
    // SHIFT moves the root bones, and with them the bones and balls that hang on them; the shapes
    // stay where they are.
    const double rootX = mRootX + (pose ? pose->dx : 0);
    const double rootY = mRootY + (pose ? pose->dy : 0);
    if (pose != nullptr) {
        for (const auto& [bone, degrees] : pose->angles) {
            // Replaces the rest angle and does not add to it. With two ANGLE lines for one bone
            // the later one wins.
            angle[static_cast<size_t>(bone)] = degrees;
        }
    }
    // Parents come before their children, so one pass places every bone.
    std::vector<double> startX(mBones.size()), startY(mBones.size()), endX(mBones.size()),
        endY(mBones.size()), direction(mBones.size());
    for (size_t i = 0; i < mBones.size(); ++i) {
        const Bone& bone = mBones[i];
        // For a root bone this is -1 turned into a huge number, so `parent` may be used only
        // behind the tests on bone.parent below.
        const size_t parent = static_cast<size_t>(bone.parent);
        const double base = bone.parent < 0 ? 0 : direction[parent];
        // Angles add up along the chain: a parent at 90 and a child at -90 make the child's
        // direction 0, straight down. Turning a bone therefore swings all that hangs on it.
        direction[i] = base + angle[i];
        startX[i] = bone.parent < 0 ? rootX : endX[parent];
        startY[i] = bone.parent < 0 ? rootY : endY[parent];
        const double radians = direction[i] * kPi / 180.0;
        // Sine goes with x and cosine with y because 0 degrees points down: length 10 at 0 moves
        // the end by (0, 10), and at 90 by (10, 0).
        endX[i] = startX[i] + bone.length * std::sin(radians);
        endY[i] = startY[i] + bone.length * std::cos(radians);
        Capsule(&picture, bone.index, startX[i], startY[i], endX[i], endY[i], bone.width / 2);
    }
    // Runs after the loop over the bones, so each ball covers the limbs, later ones included. The
    // same point given twice makes the capsule a disc.
    for (const Ball& ball : mBalls) {
        const size_t b = static_cast<size_t>(ball.bone);
        Capsule(&picture, ball.index, endX[b], endY[b], endX[b], endY[b], ball.radius);
    }
    return picture;
}
