#pragma once
// Writes a StageModel as the files a stage's 3D background reads from its folder, with the
// engine's own msb writer: "background.qzi.msb" (the instances, format "2.0"), one
// "<mesh>.qzm.msb" per mesh (flat colours in the vertices over the "white" diffuse map), a
// "<mesh>.qzs.msb" skeleton per skinned mesh and one "<anim>.qza.msb" per animation (format
// "3.0", 17 keys a track). Skinned meshes list their joints in name-hash order, as the reader
// requires, with identity inverse bind poses: parts are modelled around their joint's pivot.
// Any thread.

#include <map>
#include <string>

struct StageModel;

class StageWriter final {
public:
    // Every file's bytes, by file name.
    static std::map<std::string, std::string> Encode(const StageModel& model);
    // Writes them into `folder` (which must exist); false with `error` naming a file that
    // cannot be written.
    static bool Write(const StageModel& model, const std::string& folder, std::string* error);
};
