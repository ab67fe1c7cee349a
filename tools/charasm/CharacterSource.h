#pragma once
// A character in its text source form, parsed into the game's own records, ready for
// CharacterFileWriter. The source is line based ('#' starts a comment); blocks end with "END":
//
//   NAME Torvia                 DISPLAYNAME Torvia          SELECTFLAGS 1
//   MOTIONLENGTH 12             SLOT 64 15000               IPS Launch 2
//   RATIO 2 S64 = S64 * 2       FLOORSHADOW                 HIDDEN
//   LAYER 4                     EXTENT top bottom left right
//   ARTSIZES largestAssist size 8bit point always
//   PALETTE
//     TABLE
//       COLORS AARRGGBB ...     SHADOW hi lo                GILL a b
//       REDIRECT source target [condition]
//       CHOWDER name mode paletteIndex blendMode anchor band [band ...]
//     END
//     BAND first last [NOLIGHT] [NOLIGHTALT]
//   END
//   FRAME name
//     ORIGIN x y   ART type   POINT name x y   CENTRE set x y   BOX list top bottom left right
//     PICTURE set colour.png [lineshade.png [normal.png]]   MASKED set colour.png ...
//   END
//   STATE name
//     NEXT state   TAG name   JUGGLE name   NEUTRALONCE name   ASSIST n
//     TRANSITION target motion text      ANIMOPS assignment
//     RECORD [frame|-] [duration]   then for that record:
//       LAYER n   FLAG name   OPS assignment   SOUND event   HIT (hit text up to [END])
//       PROJECTILE child x y [SPAWN]   PROJOPS assignment
//   END
//   START state   THROWN state   ASSISTSTATE state
//   CHILD  (a definition body using the parent's frames)  END
//
// Pictures: an indexed or grey PNG gives colour indices; an optional second PNG the line-and-
// shade bytes (grey or red channel), a third the normals (red and green, top 4 bits each).
// Without them lit pixels get shade 16 and a flat normal. Paths are relative to the source.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "include_Z/Character/CharacterSelectInfo.h"
#include "include_Z/Character/FrameHolder.h"
#include "include_Z/Character/Palette.h"
#include "include_Z/Character/SlotValueHolder.h"
#include "system/int_rect_struct.h"

class SlotOpChain;
class SpriteState;

struct SourceDefinition {
    SourceDefinition();
    ~SourceDefinition();
    SourceDefinition(SourceDefinition&&) noexcept;
    SourceDefinition& operator=(SourceDefinition&&) noexcept;

    std::string name;
    uint32_t motionLength = 0;
    std::unique_ptr<Palette> palette;
    std::vector<std::pair<uint32_t, uint8_t>> ips;
    std::array<float, SlotValueHolder::kNumSlots> slots{};
    std::array<std::unique_ptr<SlotOpChain>, 3> ratio;
    std::vector<std::unique_ptr<SpriteState>> states;
    std::vector<std::string> stateNames;
    uint16_t start = 0;
    uint16_t thrown = 0;
    int assist = -1;
    uint8_t drawFlags = 0;
    uint8_t layer = 4;
    int_rect_struct extent;
    std::vector<SourceDefinition> children;
};

struct SourceCharacter {
    SourceCharacter() { select.mSelectFlags = CharacterSelectInfo::kIsCharacter; }

    CharacterSelectInfo select;
    std::shared_ptr<AniFrameList> frames = std::make_shared<AniFrameList>();
    std::vector<std::string> frameNames;
    SourceDefinition top;
};

class CharacterSource final {
public:
    // Parses the source file. False with `error` naming the file and line on any fault.
    static bool Parse(const std::string& path, SourceCharacter* out, std::string* error);
};
