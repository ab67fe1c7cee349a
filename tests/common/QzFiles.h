/*
 * Turns plain structs that describe a sprite, mesh, skeleton or animation into the bytes of a
 * file, returned as a string. Each Write overload runs an msb_writer over a StringWriter and puts
 * out the version, the header values and the counts before the records they count. The order of
 * the write calls is the file layout, so moving one changes the format. Counts go through CountOr,
 * while the record loops follow the vectors, so a forced count changes only the number in the
 * header and not the data after it.
 */
#pragma once
// Test-side writers of the qz renderer's msb files (sprites ".spr.msb", meshes ".qzm.msb",
// skeletons ".qzs.msb", animations ".qza.msb"), made with the engine's own msb writer. The game
// has no writer for these files; the tests and the fuzz seeds describe files with these records
// and may set any field, counts included, to build damaged files. Header only.

#include <cstdint>
#include <string>
#include <vector>

#include "morvane/archive_write.h"
#include "morvane/binary_writer.h"
#include "morvane/float_types.h"
#include "morvane/msb_writer.h"

namespace qz_files {

class StringWriter final : public mv::binary_writer {
public:
    // Appends by length, so zero bytes inside the data are kept, and reports the full n because a
    // string takes everything.
    size_t write(const void* buffer, size_t n) override {
        bytes.append(static_cast<const char*>(buffer), n);
        return n;
    }
    // Nothing to do: write has already put the data in bytes.
    void flush() override {}
    std::string bytes;
};

struct SpriteFrame {
    int32_t base = 0;
    int32_t num = 1;
    int32_t repeat = 1;
    float center_x = 0.0f;
    float center_y = 0.0f;
};

struct SpriteDef {
    std::string name;
    int32_t first_frame = 0;
    int32_t num_frames = 1;
    int32_t loop_start = 0;
    int32_t loop_end = 0;
};

struct SpriteFile {
    std::string version = "2.0";
    std::string atlas = "atlas";
    int32_t palette_size = 0;
    std::string vertex_tag = "unigned char tile_x, tile_y, tile_u, tile_v;";
    // Written as given and not worked out from tiles; the default 4 matches a tile of four single
    // bytes.
    unsigned long vertex_size = 4;
    unsigned long tile_width = 2;
    unsigned long tile_height = 2;
    // Each tile: x, y, u, v.
    std::vector<std::vector<uint8_t>> tiles;
    std::vector<SpriteFrame> frames;
    std::vector<SpriteDef> sprites;
    // When set, written in place of the real counts.
    long num_vertices = -1;
    long num_frames = -1;
    long num_sprites = -1;
};

// Only a negative value means "not forced", so zero can be forced too. With three real records, -1
// gives 3, 0 gives 0 and 1000 gives 1000.
inline unsigned long CountOr(long forced, size_t real) {
    return forced >= 0 ? static_cast<unsigned long>(forced) : static_cast<unsigned long>(real);
}

inline std::string Write(const SpriteFile& f) {
    StringWriter out;
    mv::msb_writer ar(out);
    mv::write(ar, f.version);
    mv::write(ar, f.atlas);
    ar.write(f.palette_size);
    mv::write(ar, f.vertex_tag);
    ar.write_size(f.vertex_size);
    ar.write_size(CountOr(f.num_vertices, f.tiles.size()));
    ar.write_size(CountOr(f.num_frames, f.frames.size()));
    ar.write_size(CountOr(f.num_sprites, f.sprites.size()));
    ar.write_size(f.tile_width);
    ar.write_size(f.tile_height);
    for (const std::vector<uint8_t>& t : f.tiles) {
        // Writes as many bytes as the tile holds, so a tile with fewer or more than four shifts
        // everything behind it.
        ar.write_array(t.data(), t.size());
    }
    for (const SpriteFrame& fr : f.frames) {
        ar.write(fr.base);
        ar.write(fr.num);
        ar.write(fr.repeat);
        ar.write(fr.center_x);
        ar.write(fr.center_y);
    }
    for (const SpriteDef& d : f.sprites) {
        mv::write(ar, d.name);
        ar.write(d.first_frame);
        ar.write(d.num_frames);
        ar.write(d.loop_start);
        ar.write(d.loop_end);
    }
    // The string is copied out before ar is destroyed, so all data must have reached out by this
    // point.
    return out.bytes;
}

struct MeshVertex {
    mv::float3 position{0, 0, 0};
    mv::float3 normal{0, 0, 1};
    mv::float2 uv{0, 0};
    uint8_t color[4] = {255, 255, 255, 255};
    uint8_t joints[4] = {0, 0, 0, 0};
    // The full weight, 255, sits on the first joint slot, so a skinned vertex left at its defaults
    // follows joint 0 alone.
    uint8_t weights[4] = {255, 0, 0, 0};
};

struct MeshFile {
    std::string version = "2.0";
    std::string diffuse_map = "white";
    mv::float3 kE{0, 0, 0};
    mv::float3 kA{1, 1, 1};
    mv::float3 kD{1, 1, 1};
    mv::float3 kS{0, 0, 0};
    float power = 8.0f;
    bool skinned = false;
    // Empty: the layout's own tag and size.
    std::string vertex_tag;
    // Zero selects the layout's own size, so a vertex size of zero cannot be written.
    unsigned long vertex_size = 0;
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
    // The box is not computed from the vertices; a test that moves them outside -1 to 1 sets it by
    // hand.
    mv::float3 bbox_min{-1, -1, -1};
    mv::float3 bbox_max{1, 1, 1};
    std::vector<std::string> joint_names;
    std::vector<mv::float44> inv_bind_pose;
    long num_vertices = -1;
    long num_triangles = -1;
    long num_joints = -1;
};

inline std::string Write(const MeshFile& f) {
    StringWriter out;
    mv::msb_writer ar(out);
    mv::write(ar, f.version);
    mv::write(ar, f.diffuse_map);
    mv::write(ar, f.kE);
    mv::write(ar, f.kA);
    mv::write(ar, f.kD);
    mv::write(ar, f.kS);
    ar.write(f.power);
    std::string tag = f.vertex_tag;
    if (tag.empty()) {
        tag = f.skinned ? "float p[3],n[3],uv[2]; uchar4 c; uchar4 j[4],jw[4];"
                        : "float p[3],n[3],uv[2]; uchar4 c;";
    }
    mv::write(ar, tag);
    // Three position floats, three normal floats and two uv floats take 32 bytes, and the colour
    // makes 36. Skinning adds four joint and four weight bytes, which makes 44.
    ar.write_size(f.vertex_size != 0 ? f.vertex_size : (f.skinned ? 44ul : 36ul));
    ar.write_size(CountOr(f.num_vertices, f.vertices.size()));
    // The division rounds down while all indices are written below: 7 indices give a count of 2
    // and still put out 7 values.
    ar.write_size(CountOr(f.num_triangles, f.indices.size() / 3));
    ar.write_size(CountOr(f.num_joints, f.joint_names.size()));
    for (const MeshVertex& v : f.vertices) {
        mv::write(ar, v.position);
        mv::write(ar, v.normal);
        mv::write(ar, v.uv);
        ar.write_array(v.color, 4);
        // Must agree with the skinned choice of tag and size above, or the default header would
        // describe another layout than the vertices have.
        if (f.skinned) {
            ar.write_array(v.joints, 4);
            ar.write_array(v.weights, 4);
        }
    }
    ar.write_array(f.indices.data(), f.indices.size());
    mv::write(ar, f.bbox_min);
    mv::write(ar, f.bbox_max);
    for (const std::string& n : f.joint_names) {
        mv::write(ar, n);
    }
    // The joint count comes from the names alone, so two names with one matrix give a count of 2
    // followed by a single matrix.
    for (const mv::float44& m : f.inv_bind_pose) {
        mv::write(ar, m);
    }
    return out.bytes;
}

struct SkeletonJoint {
    std::string name;
    int32_t parent = -1;
};

struct SkeletonFile {
    std::string version = "2.0";
    std::vector<SkeletonJoint> joints;
    long num_joints = -1;
};

inline mv::float44 Identity() {
    // The identity reads the same by rows and by columns, so the storage order does not matter
    // here.
    return mv::float44{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
}

inline std::string Write(const SkeletonFile& f) {
    StringWriter out;
    mv::msb_writer ar(out);
    mv::write(ar, f.version);
    ar.write_size(CountOr(f.num_joints, f.joints.size()));
    for (const SkeletonJoint& j : f.joints) {
        mv::write(ar, j.name);
        ar.write(j.parent);
        // Every joint gets the identity matrix; SkeletonJoint has no field to choose another.
        mv::write(ar, Identity());
    }
    return out.bytes;
}

struct Float44Track {
    std::string name;
    std::vector<mv::float3> scale;
    std::vector<mv::fquat> rot;
    std::vector<mv::float3> trans;
};

struct Float33Track {
    std::string name;
    std::vector<mv::float2> scale;
    std::vector<float> angle;
    std::vector<mv::float2> trans;
};

struct AnimationFile {
    std::string version = "3.0";
    int32_t discrete_uv = 0;
    float duration = 1.0f;
    std::vector<Float44Track> float44_tracks;
    std::vector<Float33Track> float33_tracks;
    long num_float44 = -1;
    long num_float33 = -1;
};

inline std::string Write(const AnimationFile& f) {
    StringWriter out;
    mv::msb_writer ar(out);
    mv::write(ar, f.version);
    ar.write(f.discrete_uv);
    ar.write_size(CountOr(f.num_float44, f.float44_tracks.size()));
    ar.write_size(CountOr(f.num_float33, f.float33_tracks.size()));
    // The duration comes after both counts, although the struct lists it before the tracks.
    ar.write(f.duration);
    for (const Float44Track& t : f.float44_tracks) {
        mv::write(ar, t.name);
        // The header counts tracks, not keys. Scale, rotation and translation are separate lists
        // and may differ in length.
        mv::write(ar, t.scale);
        mv::write(ar, t.rot);
        mv::write(ar, t.trans);
    }
    for (const Float33Track& t : f.float33_tracks) {
        mv::write(ar, t.name);
        mv::write(ar, t.scale);
        mv::write(ar, t.angle);
        mv::write(ar, t.trans);
    }
    return out.bytes;
}

}  // namespace qz_files
