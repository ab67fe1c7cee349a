#pragma once
// A content tool kept in the game: turns a frame list text file into one ".frm" text file per
// frame (centre and body points) and the animation text "test.ani" that plays the frames in
// order, stepping the position where a frame's centre moves. Nothing in the game calls it.
//
// A frame line is the frame name, an optional "-", then items: "[n]" sets the repeats; a point
// name ("head", "shou", "hips", "knee", "feet", any case, 4 letters) selects that point, else the
// centre is meant; two integers give its x and y. "ref" tokens are dropped. Commas and brackets
// separate tokens like whitespace. Main thread only.

#include <array>

// One frame of the list.
struct FRMFileInfo_struct {
    enum Point { kHead, kShoulder, kHips, kKnees, kFeet, kNumPoints };
    int centerX = 0;
    int centerY = 0;
    std::array<int, kNumPoints> pointX{};
    std::array<int, kNumPoints> pointY{};
    std::array<bool, kNumPoints> present{};
    int repeats = 1;
};

// Reads directory + fileName and writes directory + <frame>_colors.frm per frame and
// directory + "test.ani" (names joined as they stand: the directory ends with its separator).
// 0 on success; -1 when the source is missing or "test.ani" cannot be written; -2 when a ".frm"
// cannot be written, also for a frame name that would leave the directory (one with a path
// separator), which ends the run before anything is written for it.
int CompileTextFile(const char* directory, const char* fileName);
