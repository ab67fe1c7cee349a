#pragma once
// The views of a scene source: the scene's tables the views refer to, the controls of one view,
// and the writers of control, animation and view records (ViewWriter.cpp, AnimationWriter.cpp).

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/gbsbuild/GbsWriter.h"
#include "tools/gbsbuild/SourcePath.h"

namespace gbsbuild {

struct Tables {
    std::map<uint32_t, std::string> textures;  // id -> file
    std::map<uint32_t, std::string> sounds;    // id -> name
    std::set<uint32_t> messages;
    std::map<std::string, uint32_t> fontsByName;
    std::set<uint32_t> fontIds;
};

// What a view knows of each control while its records are written.
struct ControlInfo {
    uint32_t id;
    uint32_t tag;
    const json* source;
    SourcePath where;
};

struct ViewState {
    std::map<std::string, size_t> byName;  // first control of each name
    std::map<uint32_t, size_t> byId;
    std::vector<ControlInfo> controls;
};

// A texture referred to by id or by file name; 0xFFFFFFFF for none when allowed.
uint32_t TextureRef(const json& object, const char* key, const Tables& tables, bool allowNone,
                    const SourcePath& where);
// A control of the view referred to by id or by name.
const ControlInfo& ControlRef(const json& value, const ViewState& view, const SourcePath& where);
// Action records of a list of {"message": id} / {"sound": id, "parameter": p}.
void WriteActions(const json* list, const Tables& tables, const SourcePath& where, GbsWriter* out,
                  uint32_t* count);
void WriteAnimation(const json& anim, const ViewState& view, const Tables& tables,
                    const SourcePath& at, GbsWriter* out);
void WriteView(const json& view, const Tables& tables, const SourcePath& at, GbsWriter* out);

}  // namespace gbsbuild
