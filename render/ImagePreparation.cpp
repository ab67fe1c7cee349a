/*
 * Edits a row-major pixel array through separate steps that keep no state between calls, so the
 * caller decides their order. A step that shrinks the picture writes rows at the new width from
 * the front and then cuts the array, so the next step must be given the updated width and height.
 * Colour is a palette index and is therefore taken whole from one source pixel, while line and
 * shade can be averaged. Several steps test line against fixed thresholds, so quantising or
 * averaging it earlier changes what they find.
 */
#include "render/ImagePreparation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "system/Error.h"

namespace ImagePreparation {

namespace {

using Pixel = intermediate_pixel_struct;

// Widens before multiplying, so a large picture can't overflow int. At(0, h, w) is h x w, which
// the steps use as the new array length.
size_t At(int x, int y, int w) {
    return static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
}

// Shade, normals and mask don't count: a pixel that has only its mask set is empty, and CropImage
// may cut it off.
bool Empty(const Pixel& p) {
    return p.colour == 0 && p.line == 0;
}

// One source of a resampled pixel and its weight.
struct Source {
    const Pixel* pixel;
    float weight;
};

// The resampling rule: the colour of the coloured source with the greatest line value (the
// earlier on a tie), line and shade the weighted sums truncated, the mask of the latest masked
// source; `out`'s normals stay.
void Resample(const std::vector<Source>& sources, Pixel* out) {
    // Weights affect only line and shade. A source of weight 0 can still supply the colour or the
    // mask, which ShrinkBy relies on when it passes all weights as 0.
    const Pixel* best = nullptr;
    float line = 0.0f;
    float shade = 0.0f;
    uint8_t mask = 0;
    for (const Source& s : sources) {
        if (s.pixel->colour != 0 && (best == nullptr || s.pixel->line > best->line)) {
            best = s.pixel;
        }
        line += s.pixel->line * s.weight;
        shade += s.pixel->shade * s.weight;
        if (s.pixel->mask != 0) {
            mask = s.pixel->mask;
        }
    }
    out->colour = best != nullptr ? best->colour : 0;
    out->line = static_cast<uint8_t>(std::min(255.0f, line));
    out->shade = static_cast<uint8_t>(std::min(255.0f, shade));
    out->mask = mask;
}

// Shrinks by `factor` in both directions, each output pixel from its factor x factor square.
void ShrinkBy(WorkPixels* pixels, int* w, int* h, int factor) {
    // Rounds up so that a leftover strip gets its own pixel: width 5 by factor 2 gives 3, the last
    // from a single column.
    const int nw = (*w + factor - 1) / factor;
    const int nh = (*h + factor - 1) / factor;
    const WorkPixels source = *pixels;
    std::vector<Source> sources;
    for (int y = 0; y < nh; ++y) {
        for (int x = 0; x < nw; ++x) {
            sources.clear();
            for (int sy = y * factor; sy < std::min(*h, (y + 1) * factor); ++sy) {
                for (int sx = x * factor; sx < std::min(*w, (x + 1) * factor); ++sx) {
                    sources.push_back({&source[At(sx, sy, *w)], 0.0f});
                }
            }
            Pixel& out = (*pixels)[At(x, y, nw)];
            if (sources.size() == 1) {
                out = *sources[0].pixel;
                continue;
            }
            // Integer means of line and shade.
            int line = 0;
            int shade = 0;
            for (const Source& s : sources) {
                line += s.pixel->line;
                shade += s.pixel->shade;
            }
            Resample(sources, &out);
            // Replaces the zero that Resample computed from zero weights. Dividing by the sources
            // actually found keeps cut-off squares at the edge from coming out too low.
            out.line = static_cast<uint8_t>(line / static_cast<int>(sources.size()));
            out.shade = static_cast<uint8_t>(shade / static_cast<int>(sources.size()));
        }
    }
    *w = nw;
    *h = nh;
    pixels->resize(At(0, nh, nw));
}

}  // namespace

uint8_t QuantizeShadeValue(uint8_t v) {
    if (v < 100) {
        return 0;
    }
    const float s = static_cast<float>(v - 100) * 0.2032258f;
    if (s > 31.0f) {
        return 30;
    }
    // Clearing the lowest bit leaves even levels 0..30: 155 gives 55 x 0.2032258 = 11.18, then 11,
    // then 10.
    return static_cast<uint8_t>(static_cast<int>(s) & ~1);
}

uint8_t QuantizeLineValue(uint8_t v) {
    // Leaves eight levels, 0 to 224 (200 becomes 192). None reaches the 240 that CleanupIteration
    // looks for, so clean-up has to come before this.
    return static_cast<uint8_t>(v & 0xE0);
}

namespace {

struct ShrinkRow {
    int eightBit, horizontal, vertical;
};

ShrinkRow Shrink(int type) {
    static const ShrinkRow kTable[9] = {{6, 0, 0}, {6, 0, 0}, {7, 1, 1}, {7, 1, 2}, {8, 2, 2},
                                        {8, 2, 3}, {8, 3, 3}, {8, 4, 4}, {8, 5, 5}};
    // A type outside 0..8 gets the first row rather than an error; type 3 gives 7, 1 and 2 through
    // the three getters.
    return type >= 0 && type <= 8 ? kTable[type] : kTable[0];
}

}  // namespace

int Get8BitArtShrinkTypeFor(int type) {
    return Shrink(type).eightBit;
}
int GetHorizBitShiftFactorFor(int type) {
    return Shrink(type).horizontal;
}
int GetVertBitShiftFactorFor(int type) {
    return Shrink(type).vertical;
}

// The colour is removed from the neighbour, not moved: the colourless pixel stays colourless.
// Working in place lets a cleared neighbour to the right or below, if its own line is 240 or more,
// clear others in the same pass; spreading left or up can need another pass.
bool CleanupIteration(WorkPixels* pixels, int w, int h) {
    bool changed = false;
    WorkPixels& p = *pixels;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Pixel& self = p[At(x, y, w)];
            if (self.colour != 0 || self.line < 240) {
                continue;
            }
            const int dx[4] = {-1, 1, 0, 0};
            const int dy[4] = {0, 0, -1, 1};
            for (int k = 0; k < 4; ++k) {
                const int nx = x + dx[k];
                const int ny = y + dy[k];
                if (nx < 0 || ny < 0 || nx >= w || ny >= h) {
                    continue;
                }
                Pixel& n = p[At(nx, ny, w)];
                if (n.colour != 0 && n.line < self.line) {
                    n.colour = 0;
                    changed = true;
                }
            }
        }
    }
    return changed;
}

void CleanupImage(WorkPixels* pixels, int w, int h) {
    // Ends because each pass that returns true has set at least one colour to 0, and no pass ever
    // sets one back.
    while (CleanupIteration(pixels, w, h)) {
    }
}

void HalfSizeImageYOnly(WorkPixels* pixels, int* w, int* h) {
    const int nh = (*h + 1) / 2;
    WorkPixels& p = *pixels;
    for (int y = 0; y < nh; ++y) {
        for (int x = 0; x < *w; ++x) {
            // Copied by value because in row 0 `out` is this same pixel. Later output rows lie
            // above the rows still to be read, so no copy of the picture is needed.
            const Pixel upper = p[At(x, 2 * y, *w)];
            Pixel& out = p[At(x, y, *w)];
            if (2 * y + 1 >= *h) {
                out = upper;
                continue;
            }
            const Pixel lower = p[At(x, 2 * y + 1, *w)];
            // The greater line value wins and a tie goes to the upper pixel, as in Resample; a
            // colourless pixel never beats a coloured one.
            const bool upperWins =
                upper.colour != 0 && (lower.colour == 0 || lower.line <= upper.line);
            out.colour = upperWins ? upper.colour : lower.colour;
            out.line = static_cast<uint8_t>((upper.line + lower.line) / 2);
            out.shade = static_cast<uint8_t>((upper.shade + lower.shade) / 2);
            out.mask = lower.mask != 0 ? lower.mask : upper.mask;
        }
    }
    *h = nh;
    pixels->resize(At(0, nh, *w));
}

void HalfSizeImage(WorkPixels* pixels, int* w, int* h) {
    ShrinkBy(pixels, w, h, 2);
}

void ThirdSizeImage(WorkPixels* pixels, int* w, int* h) {
    ShrinkBy(pixels, w, h, 3);
}

void RemoveOneNthFromImage(WorkPixels* pixels, int* w, int* h, int n) {
    if (n < 3 || n >= *w || n >= *h) {
        return;
    }
    const int nw = *w - *w / n;
    const int nh = *h - *h / n;
    const WorkPixels source = *pixels;
    for (int y = 0; y < nh; ++y) {
        // Skips the last row of each full group and keeps a partial group whole: for n = 4 and
        // height 10, the eight output rows read 0, 1, 2, 4, 5, 6, 8, 9. The check on n above also
        // keeps n - 1 from being 0 here.
        const int sy = y % (n - 1) + n * (y / (n - 1));
        for (int x = 0; x < nw; ++x) {
            const int sx = x % (n - 1) + n * (x / (n - 1));
            (*pixels)[At(x, y, nw)] = source[At(sx, sy, *w)];
        }
    }
    *w = nw;
    *h = nh;
    pixels->resize(At(0, nh, nw));
}

void ResizeImageByFraction(WorkPixels* pixels, int* w, int* h, float f) {
    // Written as a negation so that NaN is rejected too.
    if (!(f > 0.5f && f < 1.0f)) {
        ZExitFunc(-1, "ArtResizeFactor must be between 50/100 and 100/100, it was %.3f\n",
                  static_cast<double>(f));
    }
    const int nw = static_cast<int>(static_cast<float>(*w) * f);
    const int nh = static_cast<int>(static_cast<float>(*h) * f);
    const WorkPixels source = *pixels;
    std::vector<Source> sources;
    for (int y = 0; y < nh; ++y) {
        const float sy = static_cast<float>(y) / f;
        const int y0 = static_cast<int>(sy);
        const float fy = sy - static_cast<float>(y0);
        for (int x = 0; x < nw; ++x) {
            const float sx = static_cast<float>(x) / f;
            const int x0 = static_cast<int>(sx);
            const float fx = sx - static_cast<float>(x0);
            Pixel& out = (*pixels)[At(x, y, nw)];
            if (x0 >= *w || y0 >= *h) {
                out = Pixel{0, 0, 128, out.normalX, out.normalY, 0};
                continue;
            }
            // The square's far side is the edge itself at the picture's last row and column.
            const int x1 = std::min(x0 + 1, *w - 1);
            const int y1 = std::min(y0 + 1, *h - 1);
            // Bilinear weights that add up to 1: with f = 0.75, output column 1 maps to 1.333, so
            // columns 1 and 2 count for about 2/3 and 1/3.
            sources = {{&source[At(x0, y0, *w)], (1 - fx) * (1 - fy)},
                       {&source[At(x1, y0, *w)], fx * (1 - fy)},
                       {&source[At(x0, y1, *w)], (1 - fx) * fy},
                       {&source[At(x1, y1, *w)], fx * fy}};
            const uint8_t nx = out.normalX;
            const uint8_t ny = out.normalY;
            Resample(sources, &out);
            out.normalX = nx;
            out.normalY = ny;
        }
    }
    *w = nw;
    *h = nh;
    pixels->resize(At(0, nh, nw));
}

void RemoveNormalsForUnlitPixels(WorkPixels* pixels, int w, int h,
                                 const std::function<bool(uint8_t)>& unlit) {
    WorkPixels& p = *pixels;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Pixel& px = p[At(x, y, w)];
            if (!unlit(px.colour)) {
                continue;
            }
            if (y == 0) {
                px.normalX = px.normalY = 8;
            } else {
                // Rows must run from the top: the pixel above is already settled, so a whole run
                // of unlit pixels inherits the normal of the last lit pixel over it, or (8, 8) if
                // the run starts in the first row.
                px.normalX = p[At(x, y - 1, w)].normalX;
                px.normalY = p[At(x, y - 1, w)].normalY;
            }
        }
    }
}

void MakeGrossHalfResNormals(WorkPixels* pixels, int w, int h) {
    // Each odd row repeats the normals of the even row above it. Running
    // RemoveNormalsForUnlitPixels afterwards can split such a pair, since an unlit pixel in an
    // even row then takes its normal from the pair before.
    for (int y = 1; y < h; y += 2) {
        for (int x = 0; x < w; ++x) {
            (*pixels)[At(x, y, w)].normalX = (*pixels)[At(x, y - 1, w)].normalX;
            (*pixels)[At(x, y, w)].normalY = (*pixels)[At(x, y - 1, w)].normalY;
        }
    }
}

uint64_t CropImage(WorkPixels* pixels, int* w, int* h) {
    int top = *h, bottom = -1, left = *w, right = -1;
    for (int y = 0; y < *h; ++y) {
        for (int x = 0; x < *w; ++x) {
            if (!Empty((*pixels)[At(x, y, *w)])) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    // The returned 0 also means that nothing was cut at the top or left, so callers must look at
    // the size to tell an empty picture.
    if (bottom < 0) {
        // Nothing but empty pixels: nothing is left.
        *w = *h = 0;
        pixels->clear();
        return 0;
    }
    // Only the top and left get a margin. Content in rows 5..9 and columns 3..6 gives top 4, left
    // 2 and a 5 x 6 picture. The copy below can work in place because a pixel never moves to a
    // higher index.
    top = std::max(top - 1, 0);
    left = std::max(left - 1, 0);
    const int nw = right - left + 1;
    const int nh = bottom - top + 1;
    for (int y = 0; y < nh; ++y) {
        for (int x = 0; x < nw; ++x) {
            (*pixels)[At(x, y, nw)] = (*pixels)[At(x + left, y + top, *w)];
        }
    }
    *w = nw;
    *h = nh;
    pixels->resize(At(0, nh, nw));
    // Widened before the shift, as shifting a 32-bit value by 32 is undefined.
    return (static_cast<uint64_t>(top) << 32) | static_cast<uint32_t>(left);
}

void MaskImage(WorkPixels* pixels, int w, int h, bool keepNearMask) {
    WorkPixels& p = *pixels;
    if (!keepNearMask) {
        for (Pixel& px : p) {
            if (px.mask != 0) {
                px.colour = px.line = 0;
            }
        }
        return;
    }
    const WorkPixels source = p;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Pixel& px = p[At(x, y, w)];
            if (px.mask != 0 || Empty(px)) {
                continue;
            }
            bool near = false;
            // The window is lopsided, two back and one ahead: a mask pixel in column 10 keeps
            // columns 9 to 12, and rows work the same way.
            for (int wy = std::max(y - 2, 0); wy <= std::min(y + 1, h - 1) && !near; ++wy) {
                for (int wx = std::max(x - 2, 0); wx <= std::min(x + 1, w - 1) && !near; ++wx) {
                    near = source[At(wx, wy, w)].mask != 0;
                }
            }
            if (!near) {
                px.colour = px.line = 0;
            }
        }
    }
}

void FillInBehindBlack(WorkPixels* pixels, int w, int h) {
    WorkPixels& p = *pixels;
    for (int y = 0; y < h; ++y) {
        int x = 1;
        while (x < w) {
            const Pixel& before = p[At(x - 1, y, w)];
            const auto inRun = [&](int at) {
                return p[At(at, y, w)].colour == 0 && p[At(at, y, w)].line >= 128;
            };
            if (!(before.colour != 0 && before.line >= 128 && inRun(x))) {
                ++x;
                continue;
            }
            int end = x;
            while (end < w && inRun(end)) {
                ++end;
            }
            if (end < w && p[At(end, y, w)].colour != 0) {
                const int length = end - x;
                const Pixel left = before;
                const Pixel right = p[At(end, y, w)];
                // The right side gets the odd pixel, except that a single pixel takes the left
                // colour: length 5 splits into 2 and 3. Line values stay, so the run keeps its
                // line over the new colour.
                const int fromLeft = length == 1 ? 1 : length / 2;
                for (int k = 0; k < length; ++k) {
                    Pixel& px = p[At(x + k, y, w)];
                    const Pixel& from = k < fromLeft ? left : right;
                    px.colour = from.colour;
                    px.shade = from.shade;
                }
            }
            // Steps past the end pixel, which then serves as `before` and may start the next run.
            x = end + 1;
        }
    }
}

void DuplicateEvery16thLine(WorkPixels* pixels, int* w, int* h) {
    // Only full groups grow: 32 becomes 34, two groups of 16 and the 2 left over. A size below 15
    // stays as it is.
    const auto spread = [](int n) { return n / 15 * 16 + n % 15; };
    const int nw = spread(*w);
    const int nh = spread(*h);
    if (*w <= 0 || *h <= 0 || (nw == *w && nh == *h)) {
        return;
    }
    // Output column 16g + k reads source column 15g + min(k, 14).
    const auto source = [](int o) { return o / 16 * 15 + std::min(o % 16, 14); };
    const WorkPixels from = *pixels;
    pixels->assign(At(0, nh, nw), Pixel{});
    for (int y = 0; y < nh; ++y) {
        for (int x = 0; x < nw; ++x) {
            (*pixels)[At(x, y, nw)] = from[At(source(x), source(y), *w)];
        }
    }
    *w = nw;
    *h = nh;
}

}  // namespace ImagePreparation
