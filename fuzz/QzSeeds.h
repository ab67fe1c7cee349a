#pragma once
// Seeds of the qz file readers' and the PCX reader's fuzz targets, written by the tests' own file
// builders: (target, file bytes) pairs.

#include <string>
#include <utility>
#include <vector>

#include "morvane/name.h"
#include "tests/common/QzFiles.h"

namespace fuzz {

inline std::vector<std::pair<const char*, std::string>> QzSeedFiles() {
    std::vector<std::pair<const char*, std::string>> seeds;
    qz_files::SpriteFile sprite;
    sprite.tiles = {{0, 0, 0, 0}, {1, 0, 1, 0}, {2, 3, 7, 1}};
    sprite.frames = {{0, 2, 3, 4.5f, -2.0f}, {2, 1, 1, 0, 0}};
    sprite.sprites = {{"idle", 0, 2, 0, 1}, {"spark", 1, 1, 0, 0}};
    seeds.emplace_back("sprite_file", qz_files::Write(sprite));
    // Tile layouts the game refuses: another tag, another record size.
    qz_files::SpriteFile otherTag = sprite;
    otherTag.vertex_tag = "unsigned char tile_x, tile_y, tile_u, tile_v;";
    seeds.emplace_back("sprite_file", qz_files::Write(otherTag));
    qz_files::SpriteFile otherSize = sprite;
    otherSize.vertex_size = 8;
    seeds.emplace_back("sprite_file", qz_files::Write(otherSize));

    for (bool skinned : {false, true}) {
        qz_files::MeshFile mesh;
        mesh.skinned = skinned;
        mesh.vertices.resize(4);
        mesh.indices = {0, 1, 2, 2, 3, 0};
        mesh.joint_names = {"root"};
        mesh.inv_bind_pose = {qz_files::Identity()};
        seeds.emplace_back("mesh_file", qz_files::Write(mesh));
        // Vertex layouts the game refuses: the other kind's size, a tag of neither kind.
        qz_files::MeshFile wrongSize = mesh;
        wrongSize.vertex_size = skinned ? 36 : 44;
        seeds.emplace_back("mesh_file", qz_files::Write(wrongSize));
        qz_files::MeshFile wrongTag = mesh;
        wrongTag.vertex_tag = "float p[3]; uchar4 c;";
        seeds.emplace_back("mesh_file", qz_files::Write(wrongTag));
    }
    // Joints whose name hashes are out of order.
    qz_files::MeshFile unordered;
    unordered.skinned = true;
    unordered.vertices.resize(3);
    unordered.indices = {0, 1, 2};
    if (mv::name("b") < mv::name("a")) {
        unordered.joint_names = {"a", "b"};
    } else {
        unordered.joint_names = {"b", "a"};
    }
    unordered.inv_bind_pose.assign(2, qz_files::Identity());
    seeds.emplace_back("mesh_file", qz_files::Write(unordered));

    qz_files::SkeletonFile skeleton;
    skeleton.joints = {{"hand", 2}, {"root", -1}, {"elbow", 1}};
    seeds.emplace_back("skeleton_file", qz_files::Write(skeleton));

    qz_files::AnimationFile animation;
    animation.float44_tracks = {
        {"elbow", {{1, 1, 1}, {1, 1, 1}}, {{1, 0, 0, 0}, {1, 0, 0, 0}}, {{0, 0, 0}, {1, 0, 0}}}};
    animation.float33_tracks = {{"uv", {{1, 1}, {2, 2}}, {0.0f, 1.0f}, {{0, 0}, {0, 1}}}};
    seeds.emplace_back("animation_file", qz_files::Write(animation));

    // A 7 x 2 picture with 8-byte lines, literals and runs, and a palette.
    std::string pcx(128, '\0');
    pcx[0] = 10;
    pcx[1] = 5;
    pcx[2] = 1;
    pcx[3] = 8;
    pcx[8] = 6;
    pcx[10] = 1;
    pcx[65] = 1;
    pcx[66] = 8;
    pcx += std::string("\x01\x02\x03\x04\x05\x06\x07\x00\xC8\x09", 10);
    pcx += '\x0C';
    pcx += std::string(768, '\x20');
    seeds.emplace_back("pcx_picture", pcx);
    return seeds;
}

}  // namespace fuzz
