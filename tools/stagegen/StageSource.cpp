/*
 * Parses a stage description line by line into a model of meshes, animations and instances. Each
 * line is split into words and handled according to the block that is open; a block's lines add to
 * the last mesh, animation or instance pushed. Instances may name meshes and animations declared
 * further down, so these references are collected with their line numbers and resolved after the
 * last line, followed by the checks on part joints and the required instance. The first fault ends
 * the parse.
 */
#include "tools/stagegen/StageSource.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

// Accepts a word only if strtod consumes all of it, so "12a" fails. NaN, infinities and magnitudes
// above 100000 are refused too, and `*value` is then left alone.
bool Number(const std::string& word, float* value) {
    char* end = nullptr;
    const double d = std::strtod(word.c_str(), &end);
    if (word.empty() || *end != '\0' || !std::isfinite(d) || std::fabs(d) > 1e5) {
        return false;
    }
    *value = static_cast<float>(d);
    return true;
}

bool Colour(const std::string& word, uint32_t* value) {
    char* end = nullptr;
    const unsigned long v = std::strtoul(word.c_str(), &end, 16);
    if (word.size() != 6 || *end != '\0') {
        return false;
    }
    *value = static_cast<uint32_t>(v);
    return true;
}

// 1 to 63 ASCII letters, digits or underscores. The ranges are spelled out so that the locale has
// no say.
bool PlainName(const std::string& name) {
    if (name.empty() || name.size() > 63) {
        return false;
    }
    for (char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_')) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool StageSource::Parse(const std::string& path, const std::string& text, StageModel* out,
                        std::string* error) {
    // Filled locally and moved to `*out` at the very end, so a failed parse leaves the caller's
    // model unchanged.
    StageModel model;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // The open block. Blocks do not nest: inside one, a keyword such as MESH reaches that block's
    // branch and is refused there.
    enum class Block { kNone, kMesh, kAnim, kInstance } block = Block::kNone;
    // Reads `number` by reference, so the later checks choose the reported line by setting it
    // first. It returns false so that callers can write `return fail(...)`.
    auto fail = [&](const std::string& problem) {
        *error = path + ":" + std::to_string(number) + ": " + problem;
        return false;
    };
    // Each reference with the line that made it, checked once everything is declared.
    struct Reference {
        int line;
        std::string what;
        bool ok;
    };
    std::vector<Reference> references;
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, to match the line numbers of the
        // source text.
        ++number;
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
        // Runs parallel to `w`: n[i] is the value of word i once numbers() has converted it. The
        // range given to numbers() excludes `to`, and the word count has to be checked beforehand.
        std::vector<float> n(w.size(), 0.0f);
        auto numbers = [&](size_t from, size_t to) {
            for (size_t i = from; i < to; ++i) {
                if (!Number(w[i], &n[i])) {
                    return fail("not a number: " + w[i]);
                }
            }
            return true;
        };
        if (key == "END") {
            if (block == Block::kNone) {
                return fail("END without a block");
            }
            block = Block::kNone;
        } else if (block == Block::kMesh) {
            StageMesh& mesh = model.meshes.back();
            if (key == "BOX" || key == "QUAD") {
                // Word count without the optional joint, keyword included. The colour is therefore
                // at count - 1 and the joint at count: words 7 and 8 for a BOX, 6 and 7 for a
                // QUAD.
                const size_t count = key == "BOX" ? 8 : 7;
                if (w.size() != count && w.size() != count + 1) {
                    return fail(key == "BOX" ? "BOX x0 y0 z0 x1 y1 z1 colour [joint]"
                                             : "QUAD x0 y0 x1 y1 z colour [joint]");
                }
                StageMesh::Part part;
                part.box = key == "BOX";
                if (!numbers(1, count - 1) || !Colour(w[count - 1], &part.colour)) {
                    // When numbers() failed, `*error` already names the bad word and is kept; an
                    // empty one means the colour was at fault. This relies on the caller passing
                    // in an empty string, as do the similar lines for TURN and INSTANCE.
                    return error->empty() ? fail("not a RRGGBB colour: " + w[count - 1]) : false;
                }
                for (size_t i = 1; i < count - 1; ++i) {
                    // A QUAD fills only the first five corners; the sixth stays 0.
                    part.corners[i - 1] = n[i];
                }
                if (w.size() == count + 1) {
                    if (!mesh.skinned) {
                        return fail("a joint in mesh " + mesh.name + ", which is not SKINNED");
                    }
                    // Stored unchecked, because the JOINT line may come later in the block; the
                    // check follows after the last line.
                    part.joint = w[count];
                }
                mesh.parts.push_back(part);
            } else if (key == "JOINT") {
                if (!mesh.skinned || (w.size() != 2 && w.size() != 3) || !PlainName(w[1])) {
                    return fail("JOINT name [parent], in a SKINNED mesh");
                }
                for (const StageMesh::Joint& j : mesh.joints) {
                    if (j.name == w[1]) {
                        return fail("a second joint named " + w[1]);
                    }
                }
                // With no parent given this starts true, and the short circuit in the loop then
                // keeps w[2], which does not exist, from being read.
                bool parentKnown = w.size() == 2;
                for (const StageMesh::Joint& j : mesh.joints) {
                    parentKnown = parentKnown || j.name == w[2];
                }
                // The joint itself is not in the list yet, so it cannot be its own parent. Each
                // parent thus precedes its children and the skeleton has no cycles.
                if (!parentKnown) {
                    return fail("the parent " + w[2] + " is not a joint declared before");
                }
                // Tested before adding: the 64th joint is accepted, the 65th refused.
                if (mesh.joints.size() >= 64) {
                    return fail("more than 64 joints");
                }
                mesh.joints.push_back({w[1], w.size() == 3 ? w[2] : std::string()});
            } else {
                return fail("a MESH holds BOX, QUAD, JOINT and END, not " + key);
            }
        } else if (block == Block::kAnim) {
            if (key != "TURN" || w.size() != 7 || !numbers(2, 7)) {
                return error->empty() ? fail("an ANIM holds TURN joint x y z from to") : false;
            }
            model.anims.back().turns.push_back({w[1], {n[2], n[3], n[4]}, n[5], n[6]});
        } else if (block == Block::kInstance) {
            if (key != "SLOT" || w.size() != 3) {
                return fail("an INSTANCE holds SLOT slot anim");
            }
            model.instances.back().slots.emplace_back(w[1], w[2]);
            references.push_back({number, "anim " + w[2], false});
        } else if (key == "MESH") {
            if ((w.size() != 2 && !(w.size() == 3 && w[2] == "SKINNED")) || !PlainName(w[1])) {
                return fail("MESH name [SKINNED]");
            }
            for (const StageMesh& m : model.meshes) {
                if (m.name == w[1]) {
                    return fail("a second mesh named " + w[1]);
                }
            }
            model.meshes.push_back({w[1], w.size() == 3, {}, {}});
            block = Block::kMesh;
        } else if (key == "ANIM") {
            // The order matters: the word count guards w[1] and w[2], and n[2] holds the duration
            // only after numbers() has run.
            if (w.size() != 3 || !PlainName(w[1]) || !numbers(2, 3) || n[2] <= 0) {
                return fail("ANIM name seconds (above 0)");
            }
            model.anims.push_back({w[1], n[2], {}});
            block = Block::kAnim;
        } else if (key == "INSTANCE") {
            if (w.size() < 6 || !PlainName(w[1]) || !numbers(3, 6)) {
                return error->empty() ? fail("INSTANCE name mesh x y z [UNLIT] [SKY]") : false;
            }
            StageInstance instance{w[1], w[2], {n[3], n[4], n[5]}, false, false, {}};
            for (size_t i = 6; i < w.size(); ++i) {
                if (w[i] == "UNLIT") {
                    instance.unlit = true;
                } else if (w[i] == "SKY") {
                    instance.sky = true;
                } else {
                    return fail("not UNLIT or SKY: " + w[i]);
                }
            }
            model.instances.push_back(instance);
            references.push_back({number, "mesh " + w[2], false});
            block = Block::kInstance;
        } else {
            return fail("unknown keyword " + key);
        }
    }
    // `number` is still the last line read, so the error points at the end of the text.
    if (block != Block::kNone) {
        return fail("a block has no END");
    }
    // References, in source order.
    for (Reference& r : references) {
        // Makes fail() report the line that made the reference rather than the last one.
        number = r.line;
        const bool mesh = r.what.compare(0, 5, "mesh ") == 0;
        // Both prefixes, "mesh " and "anim ", are five characters long: "anim sway" gives "sway".
        const std::string name = r.what.substr(mesh ? 5 : 5);
        if (mesh) {
            for (const StageMesh& m : model.meshes) {
                r.ok = r.ok || m.name == name;
            }
        } else {
            for (const StageAnim& a : model.anims) {
                r.ok = r.ok || a.name == name;
            }
        }
        if (!r.ok) {
            return fail("no " + r.what);
        }
    }
    for (const StageMesh& m : model.meshes) {
        for (const StageMesh::Part& p : m.parts) {
            bool known = p.joint.empty();
            for (const StageMesh::Joint& j : m.joints) {
                known = known || j.name == p.joint;
            }
            // A part without a joint counts as known, which suits plain meshes; the second test
            // refuses it in a skinned one.
            if (!known || (m.skinned && p.joint.empty())) {
                number = 0;
                return fail("mesh " + m.name + ": every part names one of its joints");
            }
        }
    }
    bool plane = false;
    for (const StageInstance& i : model.instances) {
        // The name has to match exactly, including case.
        plane = plane || i.name == "FightPlane";
    }
    if (!plane) {
        number = 0;
        return fail("no FightPlane instance");
    }
    *out = std::move(model);
    return true;
}
