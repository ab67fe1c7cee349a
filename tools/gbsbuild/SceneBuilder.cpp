#include "tools/gbsbuild/SceneBuilder.h"

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "ui/runtime/Scene.h"
#include "ui/runtime/SceneData.h"
#include "ui/runtime/System.h"
#include "ui/runtime/UTF8String.h"
#include "ui/runtime/View.h"

namespace {

using nlohmann::json;
using Bytes = std::vector<uint8_t>;

// A fault in the source, already carrying the element path.
struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Where in the source an element sits, for error messages.
class Where {
public:
    explicit Where(std::string text) : mText(std::move(text)) {}
    Where Child(const std::string& step) const {
        return Where(mText.empty() ? step : mText + " > " + step);
    }
    Where Item(const char* list, size_t index, const json& element) const {
        std::string step = std::string(list) + "[" + std::to_string(index) + "]";
        if (element.is_object() && element.contains("name") && element["name"].is_string()) {
            step += " \"" + element["name"].get<std::string>() + "\"";
        }
        return Child(step);
    }
    [[noreturn]] void Fail(const std::string& what) const {
        throw SourceError(mText.empty() ? what : mText + ": " + what);
    }

private:
    std::string mText;
};

// Little-endian words appended to a growing block; sizes are patched once known.
class Out {
public:
    size_t Size() const { return mBytes.size(); }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            mBytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        }
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        U32(bits);
    }
    void Text(const std::string& text, size_t field) {
        mBytes.insert(mBytes.end(), text.begin(), text.end());
        mBytes.insert(mBytes.end(), field - text.size(), 0);
    }
    void Pad4() {
        while (mBytes.size() % 4 != 0) {
            mBytes.push_back(0);
        }
    }
    void Patch(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            mBytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
        }
    }
    void Append(const Out& other) {
        mBytes.insert(mBytes.end(), other.mBytes.begin(), other.mBytes.end());
    }
    const Bytes& Data() const { return mBytes; }

private:
    Bytes mBytes;
};

// ---- reading values -------------------------------------------------------------------------

const json* Field(const json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() ? &*found : nullptr;
}

double Number(const json& object, const char* key, double fallback, const Where& where) {
    const json* value = Field(object, key);
    if (value == nullptr) {
        return fallback;
    }
    if (!value->is_number()) {
        where.Child(key).Fail("expected a number");
    }
    return value->get<double>();
}

int64_t Integer(const json& object, const char* key, int64_t fallback, int64_t low, int64_t high,
                const Where& where) {
    const json* value = Field(object, key);
    if (value == nullptr) {
        return fallback;
    }
    if (!value->is_number_integer()) {
        where.Child(key).Fail("expected a whole number");
    }
    const int64_t v = value->get<int64_t>();
    if (v < low || v > high) {
        where.Child(key).Fail("out of range " + std::to_string(low) + ".." + std::to_string(high));
    }
    return v;
}

std::string String(const json& object, const char* key, const std::string& fallback,
                   size_t maxBytes, const Where& where) {
    const json* value = Field(object, key);
    if (value == nullptr) {
        return fallback;
    }
    if (!value->is_string()) {
        where.Child(key).Fail("expected a text");
    }
    const std::string text = value->get<std::string>();
    if (text.size() > maxBytes) {
        where.Child(key).Fail("longer than " + std::to_string(maxBytes) + " bytes");
    }
    if (text.find('\0') != std::string::npos) {
        where.Child(key).Fail("holds a 0 byte");
    }
    return text;
}

struct Pair {
    float a;
    float b;
};

Pair Vec2(const json& object, const char* key, Pair fallback, const Where& where) {
    const json* value = Field(object, key);
    if (value == nullptr) {
        return fallback;
    }
    if (!value->is_array() || value->size() != 2 || !(*value)[0].is_number() ||
        !(*value)[1].is_number()) {
        where.Child(key).Fail("expected [x, y]");
    }
    return {(*value)[0].get<float>(), (*value)[1].get<float>()};
}

// A colour: a number, or "#RRGGBB" (opaque) / "#AARRGGBB".
uint32_t Color(const json& object, const char* key, uint32_t fallback, const Where& where) {
    const json* value = Field(object, key);
    if (value == nullptr) {
        return fallback;
    }
    if (value->is_number_unsigned()) {
        const uint64_t v = value->get<uint64_t>();
        if (v > 0xFFFFFFFFu) {
            where.Child(key).Fail("colour above 0xFFFFFFFF");
        }
        return static_cast<uint32_t>(v);
    }
    if (value->is_string()) {
        const std::string text = value->get<std::string>();
        if ((text.size() == 7 || text.size() == 9) && text[0] == '#' &&
            text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            const uint32_t v = static_cast<uint32_t>(std::stoul(text.substr(1), nullptr, 16));
            return text.size() == 7 ? 0xFF000000u | v : v;
        }
    }
    where.Child(key).Fail("expected a colour: a number, \"#RRGGBB\" or \"#AARRGGBB\"");
}

uint32_t AnchorBits(const json& object, const Where& where) {
    const json* value = Field(object, "anchor");
    if (value == nullptr) {
        return 0;
    }
    static const std::map<std::string, uint32_t> kNames = {{"top", 0x1},
                                                           {"bottom", 0x2},
                                                           {"left", 0x4},
                                                           {"right", 0x8},
                                                           {"topFraction", 0x10000000},
                                                           {"bottomFraction", 0x20000000},
                                                           {"leftFraction", 0x40000000},
                                                           {"rightFraction", 0x80000000}};
    if (!value->is_array()) {
        where.Child("anchor").Fail("expected a list of edges");
    }
    uint32_t bits = 0;
    for (const json& edge : *value) {
        const auto found = edge.is_string() ? kNames.find(edge.get<std::string>()) : kNames.end();
        if (found == kNames.end()) {
            where.Child("anchor").Fail(
                "unknown edge (top, bottom, left, right, topFraction, bottomFraction, "
                "leftFraction, rightFraction)");
        }
        bits |= found->second;
    }
    return bits;
}

uint32_t Choice(const json& object, const char* key, uint32_t fallback,
                const std::vector<std::string>& names, const Where& where) {
    const json* value = Field(object, key);
    if (value == nullptr) {
        return fallback;
    }
    if (value->is_string()) {
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == value->get<std::string>()) {
                return static_cast<uint32_t>(i);
            }
        }
    }
    std::string list;
    for (const std::string& name : names) {
        list += (list.empty() ? "" : ", ") + name;
    }
    where.Child(key).Fail("expected one of " + list);
}

// ---- the scene's tables ---------------------------------------------------------------------

struct Tables {
    std::map<uint32_t, std::string> textures;  // id -> file
    std::map<uint32_t, std::string> sounds;    // id -> name
    std::set<uint32_t> messages;
    std::map<std::string, uint32_t> fontsByName;
    std::set<uint32_t> fontIds;
};

// A texture referred to by id or by file name; -1 (0xFFFFFFFF) for none when allowed.
uint32_t TextureRef(const json& object, const char* key, const Tables& tables, bool allowNone,
                    const Where& where) {
    const json* value = Field(object, key);
    if (value == nullptr) {
        if (!allowNone) {
            where.Child(key).Fail("missing");
        }
        return 0xFFFFFFFFu;
    }
    if (value->is_number_integer()) {
        const int64_t id = value->get<int64_t>();
        if (id == -1 && allowNone) {
            return 0xFFFFFFFFu;
        }
        if (id >= 0 && tables.textures.count(static_cast<uint32_t>(id)) != 0) {
            return static_cast<uint32_t>(id);
        }
    } else if (value->is_string()) {
        for (const auto& entry : tables.textures) {
            if (entry.second == value->get<std::string>()) {
                return entry.first;
            }
        }
    }
    where.Child(key).Fail("names no texture of the scene");
}

uint32_t FontRef(const json& object, const Tables& tables, const Where& where) {
    const json* value = Field(object, "font");
    if (value == nullptr) {
        where.Child("font").Fail("missing");
    }
    if (value->is_number_integer() && value->get<int64_t>() >= 0 &&
        tables.fontIds.count(value->get<uint32_t>()) != 0) {
        return value->get<uint32_t>();
    }
    if (value->is_string()) {
        const auto found = tables.fontsByName.find(value->get<std::string>());
        if (found != tables.fontsByName.end()) {
            return found->second;
        }
    }
    where.Child("font").Fail("names no font of the scene");
}

// ---- controls -------------------------------------------------------------------------------

struct Kind {
    const char* name;
    uint32_t tag;
};

const Kind kKinds[] = {{"group", Dodov::kTagGroup}, {"sprite", Dodov::kTagSprite},
                       {"label", Dodov::kTagLabel}, {"button", Dodov::kTagButton},
                       {"mask", Dodov::kTagMask},   {"slider", Dodov::kTagSlider},
                       {"table", Dodov::kTagTable}, {"toggle", Dodov::kTagToggle}};

// What a view knows of each control while its records are written.
struct ControlInfo {
    uint32_t id;
    uint32_t tag;
    const json* source;
    Where where;
};

struct ViewState {
    std::map<std::string, size_t> byName;  // first control of each name
    std::map<uint32_t, size_t> byId;
    std::vector<ControlInfo> controls;
};

uint32_t TagOf(const json& control, const Where& where) {
    const json* kind = Field(control, "kind");
    if (kind == nullptr || !kind->is_string()) {
        where.Child("kind").Fail("missing");
    }
    for (const Kind& known : kKinds) {
        if (kind->get<std::string>() == known.name) {
            return known.tag;
        }
    }
    if (kind->get<std::string>() == "custom") {
        const int64_t tag = Integer(control, "tag", -1, 0, 0xFFFFFFFF, where);
        if (tag < 0) {
            where.Child("tag").Fail("a custom control needs its tag");
        }
        return static_cast<uint32_t>(tag);
    }
    where.Child("kind").Fail("unknown kind \"" + kind->get<std::string>() +
                             "\" (group, sprite, label, button, mask, slider, table, toggle, "
                             "custom)");
}

// First pass: ids and names of every control of a view, so masks and channels can refer to
// controls defined anywhere in it.
void CollectControls(const json& list, const Where& where, ViewState* view, uint32_t* nextId) {
    if (!list.is_array()) {
        where.Fail("expected a list of controls");
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const json& control = list[i];
        const Where at = where.Item("controls", i, control);
        if (!control.is_object()) {
            at.Fail("expected an object");
        }
        const uint32_t tag = TagOf(control, at);
        const int64_t given = Integer(control, "id", -1, 0, 0x7FFFFFFE, at);
        const uint32_t id = given >= 0 ? static_cast<uint32_t>(given) : (*nextId)++;
        if (view->byId.count(id) != 0) {
            at.Child("id").Fail("id " + std::to_string(id) + " is used twice in the view");
        }
        view->byId[id] = view->controls.size();
        view->byName.emplace(String(control, "name", "", 63, at), view->controls.size());
        view->controls.push_back({id, tag, &control, at});
        if (const json* children = Field(control, "children")) {
            if (tag != Dodov::kTagGroup && tag != Dodov::kTagSprite) {
                at.Child("children").Fail("only groups and sprites hold children");
            }
            CollectControls(*children, at.Child("children"), view, nextId);
        }
    }
}

// Control id referred to by id or name.
const ControlInfo& ControlRef(const json& value, const ViewState& view, const Where& where) {
    if (value.is_number_integer() && value.get<int64_t>() >= 0) {
        const auto found = view.byId.find(value.get<uint32_t>());
        if (found != view.byId.end()) {
            return view.controls[found->second];
        }
    } else if (value.is_string()) {
        const auto found = view.byName.find(value.get<std::string>());
        if (found != view.byName.end()) {
            return view.controls[found->second];
        }
    }
    where.Fail("names no control of the view");
}

void WriteActions(const json* list, const Tables& tables, const Where& where, Out* out,
                  uint32_t* count) {
    *count = 0;
    if (list == nullptr) {
        return;
    }
    if (!list->is_array()) {
        where.Fail("expected a list of actions");
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const json& action = (*list)[i];
        const Where at = where.Item("actions", i, action);
        if (!action.is_object()) {
            at.Fail("expected an object");
        }
        if (Field(action, "message") != nullptr) {
            const int64_t id = Integer(action, "message", 0, 0, 0xFFFFFFFF, at);
            if (tables.messages.count(static_cast<uint32_t>(id)) == 0) {
                at.Child("message").Fail("names no message of the scene");
            }
            out->U32(Dodov::kTagMessageAction);
            out->U32(sizeof(Dodov::ActionData));
            out->U32(static_cast<uint32_t>(id));
            out->F32(0.0f);
        } else if (Field(action, "sound") != nullptr) {
            const int64_t id = Integer(action, "sound", 0, 0, 0xFFFFFFFF, at);
            if (tables.sounds.count(static_cast<uint32_t>(id)) == 0) {
                at.Child("sound").Fail("names no sound of the scene");
            }
            out->U32(Dodov::kTagSoundAction);
            out->U32(sizeof(Dodov::ActionData));
            out->U32(static_cast<uint32_t>(id));
            out->F32(static_cast<float>(Number(action, "parameter", 1.0, at)));
        } else {
            at.Fail("an action needs \"message\" or \"sound\"");
        }
        ++*count;
    }
}

// A text field padded with zeros to a 4-byte multiple (its terminator included).
void WriteText(const std::string& text, Out* out) {
    out->Text(text, text.size() + 1);
    out->Pad4();
}

uint32_t TextLength(const std::string& text) {
    return text.empty() ? 0 : static_cast<uint32_t>((text.size() + 1 + 3) / 4 * 4);
}

void WriteControl(const ControlInfo& info, const ViewState& view, const Tables& tables, Out* out);

void WriteControls(const json* list, const ViewState& view, const Tables& tables, Out* out,
                   uint32_t* count) {
    *count = 0;
    if (list == nullptr) {
        return;
    }
    for (const json& control : *list) {
        // Controls were listed in this same order by CollectControls.
        for (const ControlInfo& info : view.controls) {
            if (info.source == &control) {
                WriteControl(info, view, tables, out);
                ++*count;
                break;
            }
        }
    }
}

void WriteHeader(const ControlInfo& info, uint32_t tag, const ViewState* view, Out* out) {
    const json& c = *info.source;
    out->U32(tag);
    out->U32(0);  // size, patched
    out->U32(info.id);
    out->Text(String(c, "name", "", 63, info.where), 64);
    const Pair position = Vec2(c, "position", {0, 0}, info.where);
    const Pair center = Vec2(c, "center", {0, 0}, info.where);
    const Pair size = Vec2(c, "size", {0, 0}, info.where);
    out->F32(position.a);
    out->F32(position.b);
    out->F32(center.a);
    out->F32(center.b);
    out->F32(size.a);
    out->F32(size.b);
    out->F32(static_cast<float>(Number(c, "rotation", 0.0, info.where)));
    out->U32(AnchorBits(c, info.where));
    int32_t mask = -1;
    if (const json* ref = Field(c, "mask"); ref != nullptr && view != nullptr) {
        const ControlInfo& target = ControlRef(*ref, *view, info.where.Child("mask"));
        if (target.tag != Dodov::kTagMask) {
            info.where.Child("mask").Fail("names a control that is not a mask");
        }
        mask = static_cast<int32_t>(target.id);
    }
    out->I32(mask);
}

void WriteControl(const ControlInfo& info, const ViewState& view, const Tables& tables,
                  Out* parent) {
    const json& c = *info.source;
    const Where& at = info.where;
    Out out;
    WriteHeader(info, info.tag, &view, &out);
    const std::vector<std::string> hori = {"left", "center", "right"};
    const std::vector<std::string> vert = {"top", "center", "bottom"};
    switch (info.tag) {
        case Dodov::kTagGroup: {
            Out children;
            uint32_t count = 0;
            WriteControls(Field(c, "children"), view, tables, &children, &count);
            out.U32(count);
            out.Append(children);
            break;
        }
        case Dodov::kTagSprite: {
            out.U32(TextureRef(c, "texture", tables, true, at));
            out.U32(Color(c, "color", 0xFFFFFFFFu, at));
            out.F32(static_cast<float>(Number(c, "skew", 0.0, at)));
            const uint32_t flip =
                (c.value("flipH", false) ? 1u : 0u) | (c.value("flipV", false) ? 2u : 0u);
            out.U32(flip);
            Out children;
            uint32_t count = 0;
            WriteControls(Field(c, "children"), view, tables, &children, &count);
            out.U32(count);
            out.Append(children);
            break;
        }
        case Dodov::kTagLabel: {
            const std::string text = String(c, "text", "", 4096, at);
            const Pair scale = Vec2(c, "scale", {1, 1}, at);
            out.U32(FontRef(c, tables, at));
            out.U32(Color(c, "color", 0xFFFFFFFFu, at));
            out.F32(scale.a);
            out.F32(scale.b);
            out.F32(static_cast<float>(Number(c, "skew", 0.0, at)));
            const json* shadow = Field(c, "shadow");
            if (shadow != nullptr && shadow->is_string() && *shadow == "outline") {
                out.I32(static_cast<int32_t>(0xDEADBEEFu));
            } else {
                out.I32(static_cast<int32_t>(Integer(c, "shadow", 0, -1000, 1000, at)));
            }
            out.U32(Choice(c, "alignX", 0, hori, at));
            out.U32(Choice(c, "alignY", 0, vert, at));
            out.F32(static_cast<float>(Number(c, "leading", 0.0, at)));
            out.I32(static_cast<int32_t>(Integer(c, "tracking", 0, -1000, 1000, at)));
            out.U32(Choice(c, "fit", 0, {"wrap", "none", "stretch", "shrink", "ellipsis"}, at));
            out.U32(TextLength(text));
            if (!text.empty()) {
                WriteText(text, &out);
            }
            break;
        }
        case Dodov::kTagButton: {
            const std::string text = String(c, "text", "", 4096, at);
            const Pair scale = Vec2(c, "textScale", {1, 1}, at);
            out.U32(TextureRef(c, "texture", tables, true, at));
            out.U32(TextureRef(c, "downTexture", tables, true, at));
            out.U32(FontRef(c, tables, at));
            out.U32(Color(c, "color", 0xFFFFFFFFu, at));
            out.U32(Color(c, "downColor", 0xFFFFFFFFu, at));
            out.F32(scale.a);
            out.F32(scale.b);
            out.U32(Choice(c, "alignX", 1, hori, at));
            out.U32(Choice(c, "alignY", 1, vert, at));
            Out actions;
            uint32_t count = 0;
            WriteActions(Field(c, "actions"), tables, at, &actions, &count);
            out.U32(count);
            out.U32(TextLength(text));
            if (!text.empty()) {
                WriteText(text, &out);
            }
            out.Append(actions);
            break;
        }
        case Dodov::kTagMask:
            out.U32(TextureRef(c, "texture", tables, true, at));
            out.F32(static_cast<float>(Number(c, "skew", 0.0, at)));
            out.U32(Choice(c, "flip", 0, {"none", "horizontal", "vertical"}, at));
            break;
        case Dodov::kTagSlider: {
            const Pair thumb = Vec2(c, "thumbSize", {16, 16}, at);
            out.U32(static_cast<uint32_t>(thumb.a));
            out.U32(static_cast<uint32_t>(thumb.b));
            out.U32(TextureRef(c, "startTexture", tables, true, at));
            out.U32(TextureRef(c, "middleTexture", tables, true, at));
            out.U32(TextureRef(c, "endTexture", tables, true, at));
            out.U32(TextureRef(c, "thumbTexture", tables, true, at));
            const int64_t low = Integer(c, "min", 0, INT32_MIN, INT32_MAX, at);
            const int64_t high = Integer(c, "max", 100, INT32_MIN, INT32_MAX, at);
            if (high < low) {
                at.Child("max").Fail("below min");
            }
            out.I32(static_cast<int32_t>(low));
            out.I32(static_cast<int32_t>(high));
            out.I32(static_cast<int32_t>(Integer(c, "step", 1, 1, INT32_MAX, at)));
            out.I32(static_cast<int32_t>(Integer(c, "value", low, low, high, at)));
            out.U32(Color(c, "color", 0xFFFFFFFFu, at));
            break;
        }
        case Dodov::kTagTable:
            out.U32(0);
            out.U32(static_cast<uint32_t>(Integer(c, "rowSpacing", 0, 0, 100000, at)));
            break;
        case Dodov::kTagToggle:
            out.U32(TextureRef(c, "onTexture", tables, true, at));
            out.U32(TextureRef(c, "offTexture", tables, true, at));
            out.U32(Color(c, "color", 0xFFFFFFFFu, at));
            break;
        default:
            // A plug-in's record: its own words follow the header as given.
            if (const json* words = Field(c, "words")) {
                if (!words->is_array()) {
                    at.Child("words").Fail("expected a list of 32-bit numbers");
                }
                for (const json& word : *words) {
                    if (!word.is_number_integer()) {
                        at.Child("words").Fail("expected a list of 32-bit numbers");
                    }
                    out.U32(static_cast<uint32_t>(word.get<int64_t>()));
                }
            }
            break;
    }
    out.Patch(4, static_cast<uint32_t>(out.Size()));
    parent->Append(out);
}

// ---- animations -----------------------------------------------------------------------------

// The bytes of a control kind's own key values, and their defaults from the control.
void WriteKindKeyValues(const ControlInfo& target, const json& key, const Where& at, Out* out) {
    const json& c = *target.source;
    switch (target.tag) {
        case Dodov::kTagSprite:
            out->U32(Color(key, "color", Color(c, "color", 0xFFFFFFFFu, target.where), at));
            out->F32(
                static_cast<float>(Number(key, "skew", Number(c, "skew", 0, target.where), at)));
            break;
        case Dodov::kTagLabel: {
            const Pair own = Vec2(c, "scale", {1, 1}, target.where);
            const Pair scale = Vec2(key, "scale", own, at);
            out->U32(Color(key, "color", Color(c, "color", 0xFFFFFFFFu, target.where), at));
            out->F32(scale.a);
            out->F32(scale.b);
            out->F32(
                static_cast<float>(Number(key, "skew", Number(c, "skew", 0, target.where), at)));
            out->I32(static_cast<int32_t>(Integer(key, "shadow", 0, -1000, 1000, at)));
            break;
        }
        case Dodov::kTagMask:
            out->F32(
                static_cast<float>(Number(key, "skew", Number(c, "skew", 0, target.where), at)));
            break;
        case Dodov::kTagSlider:
        case Dodov::kTagToggle:
            out->U32(Color(key, "color", Color(c, "color", 0xFFFFFFFFu, target.where), at));
            break;
        default:
            break;
    }
}

void WriteKeyFrame(const json& key, const ControlInfo& target, uint32_t length, const Where& at,
                   Out* out) {
    if (!key.is_object()) {
        at.Fail("expected an object");
    }
    const json& c = *target.source;
    const int64_t frame = Integer(key, "frame", -1, 0, 0xFFFFFFFF, at);
    if (frame < 0) {
        at.Child("frame").Fail("missing");
    }
    if (frame >= length) {
        at.Child("frame").Fail("at or past the animation's length " + std::to_string(length));
    }
    Out k;
    k.U32(Dodov::kTagKeyFrame);
    k.U32(0);
    k.U32(static_cast<uint32_t>(frame));
    k.U32(Choice(key, "ease", 0, {"none", "in", "out", "inout"}, at));
    k.I32(static_cast<int32_t>(Integer(key, "amount", 100, 0, 100, at)));
    const json empty = json::object();
    const json* anchors = Field(key, "anchors");
    const json& a = anchors != nullptr ? *anchors : empty;
    const Where anchorsAt = at.Child("anchors");
    for (const char* edge : {"left", "right", "top", "bottom"}) {
        k.F32(static_cast<float>(Number(a, edge, 0.0, anchorsAt)));
        k.F32(static_cast<float>(
            Number(a, (std::string(edge) + "Fraction").c_str(), 0.0, anchorsAt)));
    }
    k.U32(0);
    k.U32(0);
    for (const char* field : {"center", "position", "size"}) {
        const Pair value = Vec2(key, field, Vec2(c, field, {0, 0}, target.where), at);
        k.F32(value.a);
        k.F32(value.b);
    }
    k.F32(
        static_cast<float>(Number(key, "rotation", Number(c, "rotation", 0.0, target.where), at)));
    WriteKindKeyValues(target, key, at, &k);
    k.Patch(4, static_cast<uint32_t>(k.Size()));
    out->Append(k);
}

void WriteAnimation(const json& anim, const ViewState& view, const Tables& tables, const Where& at,
                    Out* out) {
    if (!anim.is_object()) {
        at.Fail("expected an object");
    }
    const std::string name = String(anim, "name", "", 63, at);
    if (name.empty()) {
        at.Child("name").Fail("missing");
    }
    const uint32_t length = static_cast<uint32_t>(Integer(anim, "length", 0, 0, 1000000, at));
    int32_t loopStart = -1;
    int32_t loopEnd = -1;
    if (Field(anim, "loop") != nullptr) {
        const Pair loop = Vec2(anim, "loop", {0, 0}, at);
        if (loop.a < 0 || loop.b < loop.a || loop.b >= static_cast<float>(length) ||
            loop.a != static_cast<float>(static_cast<int32_t>(loop.a)) ||
            loop.b != static_cast<float>(static_cast<int32_t>(loop.b))) {
            at.Child("loop").Fail("expected [start, end] frames with start <= end < length");
        }
        loopStart = static_cast<int32_t>(loop.a);
        loopEnd = static_cast<int32_t>(loop.b);
    }
    Out channels;
    uint32_t channelCount = 0;
    if (const json* list = Field(anim, "channels")) {
        if (!list->is_array()) {
            at.Child("channels").Fail("expected a list");
        }
        for (size_t i = 0; i < list->size(); ++i) {
            const json& channel = (*list)[i];
            const Where ch = at.Item("channels", i, channel);
            const json* ref = channel.is_object() ? Field(channel, "control") : nullptr;
            if (ref == nullptr) {
                ch.Child("control").Fail("missing");
            }
            const ControlInfo& target = ControlRef(*ref, view, ch.Child("control"));
            const json* keys = Field(channel, "keys");
            if (keys == nullptr || !keys->is_array()) {
                ch.Child("keys").Fail("expected a list of key frames");
            }
            Out body;
            body.U32(0);
            body.U32(0);
            body.U32(target.id);
            body.U32(static_cast<uint32_t>(keys->size()));
            for (size_t k = 0; k < keys->size(); ++k) {
                WriteKeyFrame((*keys)[k], target, length, ch.Item("keys", k, (*keys)[k]), &body);
            }
            body.Patch(4, static_cast<uint32_t>(body.Size()));
            channels.Append(body);
            ++channelCount;
        }
    }
    Out frames;
    uint32_t frameCount = 0;
    if (const json* list = Field(anim, "frames")) {
        if (!list->is_array()) {
            at.Child("frames").Fail("expected a list");
        }
        for (size_t i = 0; i < list->size(); ++i) {
            const json& frame = (*list)[i];
            const Where fr = at.Item("frames", i, frame);
            if (!frame.is_object()) {
                fr.Fail("expected an object");
            }
            const int64_t number = Integer(frame, "frame", -1, 0, 0xFFFFFFFF, fr);
            if (number < 0 || number >= length) {
                fr.Child("frame").Fail("missing, or at or past the animation's length");
            }
            Out actions;
            uint32_t actionCount = 0;
            WriteActions(Field(frame, "actions"), tables, fr, &actions, &actionCount);
            Out body;
            body.U32(0);
            body.U32(0);
            body.Text(String(frame, "name", "", 63, fr), 64);
            body.U32(static_cast<uint32_t>(number));
            body.U32(actionCount);
            body.Append(actions);
            body.Patch(4, static_cast<uint32_t>(body.Size()));
            frames.Append(body);
            ++frameCount;
        }
    }
    Out record;
    record.U32(0);
    record.U32(0);
    record.Text(name, 64);
    record.U32(length);
    record.I32(loopStart);
    record.I32(loopEnd);
    record.U32(channelCount);
    record.U32(frameCount);
    record.U32(static_cast<uint32_t>(channels.Size()));
    record.Append(channels);
    record.Append(frames);
    record.Patch(4, static_cast<uint32_t>(record.Size()));
    out->Append(record);
}

// ---- views and the scene --------------------------------------------------------------------

uint32_t ResourceRef(const json& value, const Tables& tables, const Where& where) {
    if (value.is_number_integer() && value.get<int64_t>() >= 0) {
        const uint32_t id = value.get<uint32_t>();
        if (tables.textures.count(id) != 0 || tables.sounds.count(id) != 0) {
            return id;
        }
    } else if (value.is_string()) {
        for (const auto& entry : tables.textures) {
            if (entry.second == value.get<std::string>()) {
                return entry.first;
            }
        }
        for (const auto& entry : tables.sounds) {
            if (entry.second == value.get<std::string>()) {
                return entry.first;
            }
        }
    }
    where.Fail("names no texture or sound of the scene");
}

void WriteView(const json& view, const Tables& tables, const Where& at, Out* out) {
    if (!view.is_object()) {
        at.Fail("expected an object");
    }
    ViewState state;
    uint32_t nextId = 1;
    const int64_t ownId = Integer(view, "id", 0, 0, 0x7FFFFFFE, at);
    state.byId[static_cast<uint32_t>(ownId)] = 0;
    state.controls.push_back({static_cast<uint32_t>(ownId), Dodov::kTagView, &view, at});
    nextId = static_cast<uint32_t>(ownId) + 1;
    const json* controls = Field(view, "controls");
    if (controls != nullptr) {
        // Explicit ids first, so generated ones never collide with them.
        std::vector<int64_t> given;
        std::function<void(const json&)> scan = [&](const json& list) {
            if (!list.is_array()) {
                return;
            }
            for (const json& c : list) {
                if (c.is_object() && c.contains("id") && c["id"].is_number_integer()) {
                    given.push_back(c["id"].get<int64_t>());
                }
                if (c.is_object() && c.contains("children")) {
                    scan(c["children"]);
                }
            }
        };
        scan(*controls);
        for (int64_t id : given) {
            if (id >= nextId && id < 0x7FFFFFFE) {
                nextId = static_cast<uint32_t>(id) + 1;
            }
        }
        CollectControls(*controls, at, &state, &nextId);
    }
    std::vector<uint32_t> textureIds;
    std::vector<uint32_t> soundIds;
    if (const json* list = Field(view, "resources")) {
        if (!list->is_array()) {
            at.Child("resources").Fail("expected a list");
        }
        for (size_t i = 0; i < list->size(); ++i) {
            const uint32_t id =
                ResourceRef((*list)[i], tables, at.Child("resources[" + std::to_string(i) + "]"));
            (tables.textures.count(id) != 0 ? textureIds : soundIds).push_back(id);
        }
    }
    Out body;
    uint32_t controlCount = 0;
    WriteControls(controls, state, tables, &body, &controlCount);
    Out anims;
    uint32_t animCount = 0;
    if (const json* list = Field(view, "animations")) {
        if (!list->is_array()) {
            at.Child("animations").Fail("expected a list");
        }
        for (size_t i = 0; i < list->size(); ++i) {
            WriteAnimation((*list)[i], state, tables, at.Item("animations", i, (*list)[i]), &anims);
            ++animCount;
        }
    }
    Out record;
    WriteHeader(state.controls[0], Dodov::kTagView, nullptr, &record);
    const uint32_t textureBytes = static_cast<uint32_t>(textureIds.size() * 4);
    const uint32_t soundBytes = static_cast<uint32_t>(soundIds.size() * 4);
    record.U32(static_cast<uint32_t>(textureIds.size()));
    record.U32(static_cast<uint32_t>(soundIds.size()));
    record.U32(controlCount);
    record.U32(0);
    record.U32(textureBytes);
    record.U32(textureBytes + soundBytes);
    record.U32(textureBytes + soundBytes + static_cast<uint32_t>(body.Size()));
    for (uint32_t id : textureIds) {
        record.U32(id);
    }
    for (uint32_t id : soundIds) {
        record.U32(id);
    }
    record.Append(body);
    record.U32(0);
    record.U32(0);
    record.U32(animCount);
    record.Append(anims);
    record.Patch(4, static_cast<uint32_t>(record.Size()));
    out->Append(record);
}

const json& List(const json& root, const char* key) {
    static const json kEmpty = json::array();
    const auto found = root.find(key);
    if (found == root.end()) {
        return kEmpty;
    }
    if (!found->is_array()) {
        Where(key).Fail("expected a list");
    }
    return *found;
}

Bytes BuildScene(const json& root) {
    if (!root.is_object()) {
        Where("").Fail("the source must be a JSON object");
    }
    Tables tables;
    const Where top("");
    Out textures;
    const json& textureList = List(root, "textures");
    for (size_t i = 0; i < textureList.size(); ++i) {
        const json& t = textureList[i];
        const Where at = top.Item("textures", i, t);
        if (!t.is_object()) {
            at.Fail("expected an object");
        }
        const int64_t id = Integer(t, "id", -1, 0, 0xFFFFFFFE, at);
        const std::string file = String(t, "file", "", 255, at);
        if (id < 0 || file.empty()) {
            at.Fail("a texture needs \"id\" and \"file\"");
        }
        if (!tables.textures.emplace(static_cast<uint32_t>(id), file).second) {
            at.Child("id").Fail("texture id " + std::to_string(id) + " is used twice");
        }
    }
    for (size_t i = 0; i < textureList.size(); ++i) {
        const json& t = textureList[i];
        const Where at = top.Item("textures", i, t);
        const uint32_t id = t["id"].get<uint32_t>();
        const uint32_t holder =
            Field(t, "atlas") != nullptr ? TextureRef(t, "atlas", tables, false, at) : id;
        float uv[4] = {0, 0, 1, 1};
        if (const json* given = Field(t, "uv")) {
            if (!given->is_array() || given->size() != 4) {
                at.Child("uv").Fail("expected [u0, v0, u1, v1]");
            }
            for (int k = 0; k < 4; ++k) {
                if (!(*given)[k].is_number()) {
                    at.Child("uv").Fail("expected [u0, v0, u1, v1]");
                }
                uv[k] = (*given)[k].get<float>();
            }
        }
        textures.U32(id);
        textures.Text(tables.textures[id], 256);
        textures.U32(0);
        textures.U32(holder);
        for (float v : uv) {
            textures.F32(v);
        }
    }
    Out sounds;
    const json& soundList = List(root, "sounds");
    for (size_t i = 0; i < soundList.size(); ++i) {
        const json& s = soundList[i];
        const Where at = top.Item("sounds", i, s);
        if (!s.is_object()) {
            at.Fail("expected an object");
        }
        const int64_t id = Integer(s, "id", -1, 0, 0xFFFFFFFE, at);
        const std::string name = String(s, "name", "", 255, at);
        if (id < 0 || name.empty()) {
            at.Fail("a sound needs \"id\" and \"name\"");
        }
        // Texture and sound ids share one number space.
        if (tables.textures.count(static_cast<uint32_t>(id)) != 0 ||
            !tables.sounds.emplace(static_cast<uint32_t>(id), name).second) {
            at.Child("id").Fail("resource id " + std::to_string(id) + " is used twice");
        }
        sounds.U32(static_cast<uint32_t>(id));
        sounds.Text(name, 256);
        sounds.U32(0);
    }
    Out messages;
    const json& messageList = List(root, "messages");
    for (size_t i = 0; i < messageList.size(); ++i) {
        const json& m = messageList[i];
        const Where at = top.Item("messages", i, m);
        if (!m.is_object()) {
            at.Fail("expected an object");
        }
        const int64_t id = Integer(m, "id", -1, 0, 0xFFFFFFFF, at);
        if (id < 0) {
            at.Child("id").Fail("missing");
        }
        if (!tables.messages.insert(static_cast<uint32_t>(id)).second) {
            at.Child("id").Fail("message id " + std::to_string(id) + " is used twice");
        }
        messages.U32(static_cast<uint32_t>(id));
        messages.Text(String(m, "text", "", 64, at), 64);
    }
    Out fonts;
    const json& fontList = List(root, "fonts");
    for (size_t i = 0; i < fontList.size(); ++i) {
        const json& f = fontList[i];
        const Where at = top.Item("fonts", i, f);
        if (!f.is_object()) {
            at.Fail("expected an object");
        }
        const int64_t id = Integer(f, "id", -1, 0, 0xFFFFFFFE, at);
        const std::string name = String(f, "name", "", 63, at);
        if (id < 0 || name.empty()) {
            at.Fail("a font needs \"id\" and \"name\"");
        }
        if (!tables.fontIds.insert(static_cast<uint32_t>(id)).second ||
            !tables.fontsByName.emplace(name, static_cast<uint32_t>(id)).second) {
            at.Fail("font id or name is used twice");
        }
        const json* glyphs = Field(f, "glyphs");
        if (glyphs != nullptr && !glyphs->is_array()) {
            at.Child("glyphs").Fail("expected a list");
        }
        const uint32_t pages = static_cast<uint32_t>(Integer(f, "pages", 1, 0, 64, at));
        Out record;
        record.U32(0);
        record.U32(0);
        record.U32(static_cast<uint32_t>(id));
        record.Text(name, 64);
        record.U32(static_cast<uint32_t>(Integer(f, "size", 16, 1, 4096, at)));
        record.U32(static_cast<uint32_t>(Integer(f, "pageWidth", 256, 1, 16384, at)));
        record.U32(static_cast<uint32_t>(Integer(f, "pageHeight", 256, 1, 16384, at)));
        record.I32(static_cast<int32_t>(Integer(f, "ascent", 0, -4096, 4096, at)));
        record.U32(pages);
        record.U32(glyphs != nullptr ? static_cast<uint32_t>(glyphs->size()) : 0);
        for (size_t g = 0; glyphs != nullptr && g < glyphs->size(); ++g) {
            const json& glyph = (*glyphs)[g];
            const Where ga = at.Item("glyphs", g, glyph);
            if (!glyph.is_object()) {
                ga.Fail("expected an object");
            }
            const bool image = glyph.value("image", false);
            uint32_t code = 0;
            const json* ch = Field(glyph, "char");
            if (ch != nullptr && ch->is_number_unsigned()) {
                code = ch->get<uint32_t>();
            } else if (ch != nullptr && ch->is_string() && image &&
                       ch->get<std::string>().size() == 4) {
                const std::string tag = ch->get<std::string>();
                for (char byte : tag) {
                    code = (code << 8) | static_cast<uint8_t>(byte);
                }
            } else if (ch != nullptr && ch->is_string() && !ch->get<std::string>().empty()) {
                // One UTF-8 character.
                Dodov::Array<unsigned> points;
                Dodov::UTF8String(ch->get<std::string>().c_str()).GetUnicodeChars(points);
                if (points.Count() != 2) {
                    ga.Child("char").Fail("expected one character");
                }
                code = points[0];
            } else {
                ga.Child("char").Fail("expected a character, a code point or a 4-letter tag");
            }
            record.U32(code);
            record.U32(image ? 1 : 0);
            for (const char* field : {"x", "y", "width", "height"}) {
                record.U32(static_cast<uint32_t>(Integer(glyph, field, 0, 0, 16384, ga)));
            }
            for (const char* field : {"top", "advance", "left"}) {
                record.I32(static_cast<int32_t>(Integer(glyph, field, 0, -16384, 16384, ga)));
            }
            const int64_t page = Integer(glyph, "page", 0, 0, 63, ga);
            if (page >= pages) {
                ga.Child("page").Fail("past the font's pages");
            }
            record.U32(static_cast<uint32_t>(page));
        }
        record.Patch(4, static_cast<uint32_t>(record.Size()));
        fonts.Append(record);
    }
    Out views;
    const json& viewList = List(root, "views");
    for (size_t i = 0; i < viewList.size(); ++i) {
        WriteView(viewList[i], tables, top.Item("views", i, viewList[i]), &views);
    }
    Out scene;
    scene.U32(Dodov::kSceneMagic);
    scene.U32(0);
    scene.U32(Dodov::kSceneVersionBits);
    scene.U32(static_cast<uint32_t>(Integer(root, "id", 0, 0, 0xFFFFFFFF, top)));
    scene.U32(static_cast<uint32_t>(fontList.size()));
    scene.U32(static_cast<uint32_t>(textureList.size()));
    scene.U32(static_cast<uint32_t>(soundList.size()));
    scene.U32(static_cast<uint32_t>(viewList.size()));
    scene.U32(static_cast<uint32_t>(messageList.size()));
    uint32_t at = 0;
    scene.U32(at);  // fonts
    at += static_cast<uint32_t>(fonts.Size());
    scene.U32(at);  // textures
    at += static_cast<uint32_t>(textures.Size());
    scene.U32(at);  // sounds
    at += static_cast<uint32_t>(sounds.Size());
    const uint32_t messageAt = at;
    at += static_cast<uint32_t>(messages.Size());
    scene.U32(at);  // views
    scene.U32(messageAt);
    scene.Append(fonts);
    scene.Append(textures);
    scene.Append(sounds);
    scene.Append(messages);
    scene.Append(views);
    return scene.Data();
}

}  // namespace

bool SceneBuilder::Build(const std::string& sourceText, const std::string& sourceName,
                         std::vector<uint8_t>* out, std::string* error) {
    json root;
    try {
        root = json::parse(sourceText);
    } catch (const json::parse_error& e) {
        *error = sourceName + ": " + e.what();
        return false;
    }
    try {
        *out = BuildScene(root);
    } catch (const SourceError& e) {
        *error = sourceName + ": " + e.what();
        return false;
    } catch (const json::exception& e) {
        *error = sourceName + ": " + e.what();
        return false;
    }
    return true;
}

bool SceneBuilder::Check(const std::vector<uint8_t>& bytes, std::string* error) {
    Dodov::System system(0);
    Dodov::Scene* scene = nullptr;
    std::vector<uint8_t> copy(bytes);
    const int result = system.LoadScene(copy.data(), static_cast<unsigned>(copy.size()), true,
                                        nullptr, &scene, true, 0);
    if (result != Dodov::RESULT_OK) {
        *error = "the runtime refused the scene (load code " + std::to_string(result) + ")";
        return false;
    }
    for (uint32_t i = 0; i < scene->GetNumViews(); ++i) {
        Dodov::View* view = scene->GetView(i);
        if (view == nullptr) {
            *error = "view " + std::to_string(i) + " did not load";
            return false;
        }
        const Dodov::ViewData* data = view->GetViewData();
        if (view->GetNumControls() != data->numControls) {
            *error = std::string("view \"") + view->GetName() + "\" lost controls on load";
            return false;
        }
    }
    return true;
}

bool SceneBuilder::BuildFile(const std::string& sourcePath, const std::string& outputPath,
                             std::string* error) {
    std::ifstream in(sourcePath, std::ios::binary);
    if (!in) {
        *error = sourcePath + ": cannot be read";
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> bytes;
    if (!Build(text, sourcePath, &bytes, error)) {
        return false;
    }
    std::string reason;
    if (!Check(bytes, &reason)) {
        *error = sourcePath + ": " + reason;
        return false;
    }
    std::ofstream out(outputPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        *error = outputPath + ": cannot be written";
        return false;
    }
    return true;
}
