#pragma once
// Character source of a fighter that stands still in one frame, "pose": the frame stands on the
// position and draws `picture` in both picture sets with its top-left corner 16 behind and 48
// above the position, so a 32 x 48 picture has its bottom centre on the position. `head` is what
// comes before the frame (name, switches, slots, palette); `frameLines` are further lines of the
// frame (boxes, points), each ending in a line break.

#include <string>

inline std::string StandingPoseSource(const std::string& head, const std::string& frameLines = "",
                                      const std::string& picture = "body.png") {
    return head +
           "FRAME pose\n"
           "  ORIGIN 0 0\n"
           "  PICTURE 1 " +
           picture +
           "\n"
           "  CENTRE 0 -16 -48\n"
           "  CENTRE 1 -16 -48\n" +
           frameLines +
           "END\n"
           "STATE Stand\n"
           "  NEXT Stand\n"
           "  RECORD pose 1\n"
           "END\n"
           "START Stand\n";
}
