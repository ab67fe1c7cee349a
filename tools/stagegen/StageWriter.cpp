/*
 * Turns a stage model into the bytes of its background files and saves them. Each Encode function
 * builds one file by writing fields through an msb_writer into a StringWriter, so the order of the
 * write calls is the file layout. StageWriter::Encode gathers the results by file name, and Write
 * puts them on disk once all of them are encoded.
 */
#include "tools/stagegen/StageWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

#include "morvane/archive_write.h"
#include "morvane/binary_writer.h"
#include "morvane/float_types.h"
#include "morvane/msb_writer.h"
#include "morvane/name.h"
#include "tools/stagegen/StageSource.h"

namespace {

constexpr float kPi = 3.14159265358979f;
// 17 keys make 16 equal steps, so key 8 falls exactly on the middle of the loop, where a turn
// reaches its far angle.
constexpr int kKeys = 17;

// Collects in memory what an msb_writer emits. Each write is appended at once, which leaves flush
// nothing to do.
class StringWriter final : public mv::binary_writer {
public:
    size_t write(const void* buffer, size_t n) override {
        bytes.append(static_cast<const char*>(buffer), n);
        return n;
    }
    void flush() override {}
    std::string bytes;
};

// The offset sits in elements 12 to 14 of the sixteen. Translation(0, 0, 0) is therefore the
// identity matrix.
mv::float44 Translation(float x, float y, float z) {
    return mv::float44{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1}};
}

// A corner before encoding. Its colour is kept in a parallel array in EncodeMesh, and `joint` is a
// position in the sorted joint list.
struct Vertex {
    mv::float3 position;
    mv::float3 normal;
    uint8_t joint = 0;
};

// The four corners of a face around `centre`, counter-clockwise seen from its normal's side.
void AddFace(mv::float3 centre, mv::float3 u, mv::float3 v, mv::float3 normal, uint8_t joint,
             std::vector<Vertex>* vertices, std::vector<uint16_t>* indices) {
    // Taken before the corners are added, so the indices below point at this face's own four: a
    // second face has base 4 and gets 4, 5, 6, 4, 6, 7.
    const auto base = static_cast<uint16_t>(vertices->size());
    // The signs walk round the rim of the face. The walk is counter-clockwise only if u cross v
    // points along the normal, so callers must choose the signs of u and v to suit.
    for (const auto& [su, sv] : {std::pair<float, float>{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
        vertices->push_back({{centre.x + su * u.x + sv * v.x, centre.y + su * u.y + sv * v.y,
                              centre.z + su * u.z + sv * v.z},
                             normal,
                             joint});
    }
    // Two triangles sharing the diagonal from corner 0 to corner 2, both wound the same way as the
    // rim.
    for (uint16_t i : {0, 1, 2, 0, 2, 3}) {
        indices->push_back(static_cast<uint16_t>(base + i));
    }
}

// Geometry is built completely first, because the vertex, triangle and joint counts are written
// ahead of the data they describe.
std::string EncodeMesh(const StageMesh& mesh) {
    // Joints in hash order; a part's vertices name its joint's place in that order.
    std::vector<mv::name> joints;
    for (const StageMesh::Joint& j : mesh.joints) {
        joints.emplace_back(j.name);
    }
    // Must happen before any part looks up its joint: the vertices store positions in this order,
    // and the names are written in it too.
    std::sort(joints.begin(), joints.end());
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    std::vector<uint32_t> colours;
    for (const StageMesh::Part& p : mesh.parts) {
        // Stays 0 when no joint has the part's name, as in a mesh without joints.
        uint8_t joint = 0;
        for (size_t i = 0; i < joints.size(); ++i) {
            if (joints[i] == mv::name(p.joint)) {
                joint = static_cast<uint8_t>(i);
            }
        }
        const size_t before = vertices.size();
        const auto& c = p.corners;
        // A box reads six numbers, two opposite corners as x y z x y z. A quad reads five: x y x y
        // and one shared z.
        if (p.box) {
            const mv::float3 mid{(c[0] + c[3]) / 2, (c[1] + c[4]) / 2, (c[2] + c[5]) / 2};
            // The absolute value lets the corners come in either order: x from 4 to 1 gives middle
            // 2.5 and half width 1.5. A negative half size would flip the winding of some faces.
            const float hx = std::fabs(c[3] - c[0]) / 2, hy = std::fabs(c[4] - c[1]) / 2,
                        hz = std::fabs(c[5] - c[2]) / 2;
            AddFace({mid.x, mid.y, mid.z + hz}, {hx, 0, 0}, {0, hy, 0}, {0, 0, 1}, joint, &vertices,
                    &indices);
            AddFace({mid.x, mid.y, mid.z - hz}, {-hx, 0, 0}, {0, hy, 0}, {0, 0, -1}, joint,
                    &vertices, &indices);
            AddFace({mid.x + hx, mid.y, mid.z}, {0, 0, -hz}, {0, hy, 0}, {1, 0, 0}, joint,
                    &vertices, &indices);
            AddFace({mid.x - hx, mid.y, mid.z}, {0, 0, hz}, {0, hy, 0}, {-1, 0, 0}, joint,
                    &vertices, &indices);
            AddFace({mid.x, mid.y + hy, mid.z}, {hx, 0, 0}, {0, 0, -hz}, {0, 1, 0}, joint,
                    &vertices, &indices);
            AddFace({mid.x, mid.y - hy, mid.z}, {hx, 0, 0}, {0, 0, hz}, {0, -1, 0}, joint,
                    &vertices, &indices);
        } else {
            // A quad is a single face towards +z, with four vertices against a box's 24.
            AddFace({(c[0] + c[2]) / 2, (c[1] + c[3]) / 2, c[4]},
                    {std::fabs(c[2] - c[0]) / 2, 0, 0}, {0, std::fabs(c[3] - c[1]) / 2, 0},
                    {0, 0, 1}, joint, &vertices, &indices);
        }
        // resize fills only the newly added places, so earlier parts keep their own colour.
        colours.resize(vertices.size(), p.colour);
        (void)before;
    }
    // The bounding box stays at zero for a mesh without vertices. Otherwise the first vertex
    // replaces the zeros, so the origin is not drawn into the box.
    mv::float3 low{0, 0, 0}, high{0, 0, 0};
    for (size_t i = 0; i < vertices.size(); ++i) {
        const mv::float3& v = vertices[i].position;
        low = i == 0 ? v
                     : mv::float3{std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z)};
        high = i == 0 ? v
                      : mv::float3{std::max(high.x, v.x), std::max(high.y, v.y),
                                   std::max(high.z, v.z)};
    }
    StringWriter out;
    mv::msb_writer ar(out);
    mv::write(ar, std::string("2.0"));
    mv::write(ar, std::string("white"));
    mv::write(ar, mv::float3{0, 0, 0});              // emissive
    mv::write(ar, mv::float3{0.55f, 0.55f, 0.55f});  // ambient
    mv::write(ar, mv::float3{0.6f, 0.6f, 0.6f});     // diffuse
    mv::write(ar, mv::float3{0, 0, 0});              // specular
    ar.write(8.0f);
    // Names the fields of one vertex in the order the loop below writes them; the string, the size
    // after it and the loop have to change together.
    mv::write(ar, std::string(mesh.skinned ? "float p[3],n[3],uv[2]; uchar4 c; uchar4 j[4],jw[4];"
                                           : "float p[3],n[3],uv[2]; uchar4 c;"));
    // Bytes per vertex: 12 for position, 12 for normal, 8 for uv and 4 for colour make 36; joint
    // numbers and weights add 4 each for 44.
    ar.write_size(mesh.skinned ? 44ul : 36ul);
    ar.write_size(vertices.size());
    ar.write_size(indices.size() / 3);
    ar.write_size(joints.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        mv::write(ar, v.position);
        mv::write(ar, v.normal);
        // Every vertex samples the same point of the diffuse map, so shading differences come from
        // the vertex colours and normals.
        mv::write(ar, mv::float2{0.5f, 0.5f});
        // Blue, green, red, alpha.
        const uint32_t rgb = colours[i];
        // Lowest byte first: 0x112233 is written as 0x33, 0x22, 0x11, 255.
        const uint8_t colour[4] = {static_cast<uint8_t>(rgb), static_cast<uint8_t>(rgb >> 8),
                                   static_cast<uint8_t>(rgb >> 16), 255};
        ar.write_array(colour, 4);
        if (mesh.skinned) {
            // Each vertex follows one joint at full weight, so a part moves rigidly; the other
            // three slots carry weight 0.
            const uint8_t joint[4] = {v.joint, 0, 0, 0};
            const uint8_t weight[4] = {255, 0, 0, 0};
            ar.write_array(joint, 4);
            ar.write_array(weight, 4);
        }
    }
    ar.write_array(indices.data(), indices.size());
    mv::write(ar, low);
    mv::write(ar, high);
    for (const mv::name& j : joints) {
        mv::write(ar, j.text);
    }
    // One matrix per joint, matching the names just written.
    for (size_t i = 0; i < joints.size(); ++i) {
        mv::write(ar, Translation(0, 0, 0));
    }
    return out.bytes;
}

// Joints stay in the model's order here, and parent numbers count in that order, not in the sorted
// order the mesh's vertices use.
std::string EncodeSkeleton(const StageMesh& mesh) {
    StringWriter out;
    mv::msb_writer ar(out);
    mv::write(ar, std::string("2.0"));
    ar.write_size(mesh.joints.size());
    for (const StageMesh::Joint& j : mesh.joints) {
        // -1 remains when no joint bears the parent's name. With "body" first and "arm" naming it
        // as parent, body gets -1 and arm gets 0.
        int32_t parent = -1;
        for (size_t i = 0; i < mesh.joints.size(); ++i) {
            if (mesh.joints[i].name == j.parent) {
                parent = static_cast<int32_t>(i);
            }
        }
        mv::write(ar, j.name);
        ar.write(parent);
        mv::write(ar, Translation(0, 0, 0));
    }
    return out.bytes;
}

// Each turn becomes one joint's track. Only rotation changes; scale and translation repeat one
// value so that all three lists have kKeys entries.
std::string EncodeAnim(const StageAnim& anim) {
    StringWriter out;
    mv::msb_writer ar(out);
    mv::write(ar, std::string("3.0"));
    ar.write(int32_t{0});
    ar.write_size(anim.turns.size());
    ar.write_size(0);
    ar.write(anim.seconds);
    for (const StageAnim::Turn& t : anim.turns) {
        std::vector<mv::float3> scale(kKeys, mv::float3{1, 1, 1});
        std::vector<mv::fquat> rot;
        std::vector<mv::float3> trans(kKeys, mv::float3{t.pivot[0], t.pivot[1], t.pivot[2]});
        for (int k = 0; k < kKeys; ++k) {
            // Out and back: the last key meets the first, so the loop has no jump.
            const float phase = (1.0f - std::cos(2.0f * kPi * k / (kKeys - 1))) / 2.0f;
            // From -10 to 30 degrees, key 0 gives -10, key 4 gives 10, key 8 gives 30, and key 16
            // is back at -10.
            const float degrees = t.from + (t.to - t.from) * phase;
            // A quaternion takes half the angle, so degrees to radians (pi / 180) and the halving
            // merge into pi / 360.
            const float half = degrees * kPi / 360.0f;
            // Real part first, turning about z: 90 degrees gives about (0.707, 0, 0, 0.707).
            rot.push_back(mv::fquat{std::cos(half), 0, 0, std::sin(half)});
        }
        mv::write(ar, t.joint);
        mv::write(ar, scale);
        mv::write(ar, rot);
        mv::write(ar, trans);
    }
    return out.bytes;
}

// Mesh and animation names are written as given, without checking that the model holds them.
std::string EncodeInstances(const StageModel& model) {
    StringWriter out;
    mv::msb_writer ar(out);
    mv::write(ar, std::string("2.0"));
    ar.write_size(model.instances.size());
    for (const StageInstance& i : model.instances) {
        mv::write(ar, i.name);
        mv::write(ar, i.mesh);
        mv::write(ar, Translation(i.at[0], i.at[1], i.at[2]));
        ar.write(i.unlit);
        ar.write(i.sky);
        ar.write_size(i.slots.size());
        for (const auto& [slot, anim] : i.slots) {
            mv::write(ar, slot);
            mv::write(ar, anim);
        }
    }
    return out.bytes;
}

}  // namespace

// File names are the keys, so of two meshes with the same name only the later one's bytes survive.
std::map<std::string, std::string> StageWriter::Encode(const StageModel& model) {
    std::map<std::string, std::string> files;
    files["background.qzi.msb"] = EncodeInstances(model);
    for (const StageMesh& mesh : model.meshes) {
        files[mesh.name + ".qzm.msb"] = EncodeMesh(mesh);
        if (mesh.skinned) {
            files[mesh.name + ".qzs.msb"] = EncodeSkeleton(mesh);
        }
    }
    for (const StageAnim& anim : model.anims) {
        files[anim.name + ".qza.msb"] = EncodeAnim(anim);
    }
    return files;
}

// Stops at the first file that fails; files written before it stay in the folder.
bool StageWriter::Write(const StageModel& model, const std::string& folder, std::string* error) {
    for (const auto& [name, bytes] : Encode(model)) {
        const std::string path = folder + "/" + name;
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Buffered bytes may fail only on their way to disk, so flushing first lets the one test
        // below cover opening, writing and flushing.
        out.flush();
        if (!out) {
            *error = "cannot write " + path;
            return false;
        }
    }
    return true;
}
