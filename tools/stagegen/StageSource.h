#pragma once
// A stage's 3D background described in text: flat-coloured meshes made of boxes and quads, the
// skeletons of the meshes that move, looping joint animations and the instances that place the
// meshes and name the animations their slots play. StageWriter turns it into the files the
// stage's background reads (see include_Z/World/Background3D.h). Line based, '#' starts a
// comment; lengths are in the fight plane's units (the "FightPlane" instance's quad spans the
// stage: x across, y up, z towards the viewer), angles in degrees, colours RRGGBB:
//
//   MESH name [SKINNED]                  a mesh (names: letters, digits, '_'; at most 64 joints)
//     BOX x0 y0 z0 x1 y1 z1 colour [joint]   a box between two corners
//     QUAD x0 y0 x1 y1 z colour [joint]      a rectangle facing the viewer
//     JOINT name [parent]                    (SKINNED) a joint of its skeleton, parents first
//   END
//   ANIM name seconds                    a looping animation; it must move every joint of the
//                                         meshes that play it (the background starts each joint
//                                         from nothing), a still joint with "TURN j x y z 0 0"
//     TURN joint x y z from to            the joint at x, y, z swings about z from `from` to
//                                         `to` degrees and back over the animation
//   END
//   INSTANCE name mesh x y z [UNLIT] [SKY]   a mesh placed at x, y, z
//     SLOT slot anim                      the slot ("idle", "intro", "Win" ...) plays anim
//   END
//
// Errors name the file and line.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct StageMesh {
    struct Part {
        bool box = true;
        std::array<float, 6> corners{};  // x0 y0 z0 x1 y1 z1 (a quad: x0 y0 x1 y1 z unused)
        uint32_t colour = 0;
        std::string joint;
    };
    struct Joint {
        std::string name;
        std::string parent;
    };
    std::string name;
    bool skinned = false;
    std::vector<Part> parts;
    std::vector<Joint> joints;
};

struct StageAnim {
    struct Turn {
        std::string joint;
        std::array<float, 3> pivot{};
        float from = 0;
        float to = 0;
    };
    std::string name;
    float seconds = 1;
    std::vector<Turn> turns;
};

struct StageInstance {
    std::string name;
    std::string mesh;
    std::array<float, 3> at{};
    bool unlit = false;
    bool sky = false;
    std::vector<std::pair<std::string, std::string>> slots;
};

struct StageModel {
    std::vector<StageMesh> meshes;
    std::vector<StageAnim> anims;
    std::vector<StageInstance> instances;
};

class StageSource final {
public:
    // False with `error` as "file:line: problem" on any fault, including references to meshes,
    // joints or animations that are not declared and a stage without a "FightPlane" instance.
    static bool Parse(const std::string& path, const std::string& text, StageModel* out,
                      std::string* error);
};
