// Control and view records of a scene source.

#include <functional>

#include "tools/gbsbuild/ViewSource.h"
#include "ui/runtime/SceneData.h"

namespace gbsbuild {

// A texture referred to by id or by file name; -1 (0xFFFFFFFF) for none when allowed.
uint32_t TextureRef(const json& object, const char* key, const Tables& tables, bool allowNone,
                    const SourcePath& where) {
    // The field may hold an id or a file name, and either must be in the scene's texture table, so
    // a record never carries a texture id the scene lacks. Fail must not return, because the
    // function ends on it without a value.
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
        // The table is keyed by id, so a file name needs a walk over it. Ids come in ascending
        // order, so of two textures with the same file the lower id is returned.
        for (const auto& entry : tables.textures) {
            if (entry.second == value->get<std::string>()) {
                return entry.first;
            }
        }
    }
    where.Child(key).Fail("names no texture of the scene");
}

uint32_t FontRef(const json& object, const Tables& tables, const SourcePath& where) {
    const json* value = Field(object, "font");
    if (value == nullptr) {
        where.Child("font").Fail("missing");
    }
    // The sign is tested before the unsigned read, because a negative number read as uint32_t
    // would wrap to a large id and could match a real font.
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

struct Kind {
    const char* name;
    uint32_t tag;
};

// A kind added here also needs a case in WriteControl, or it is written as a plug-in record, and a
// place in the list of names in TagOf's message.
const Kind kKinds[] = {{"group", Dodov::kTagGroup}, {"sprite", Dodov::kTagSprite},
                       {"label", Dodov::kTagLabel}, {"button", Dodov::kTagButton},
                       {"mask", Dodov::kTagMask},   {"slider", Dodov::kTagSlider},
                       {"table", Dodov::kTagTable}, {"toggle", Dodov::kTagToggle}};

uint32_t TagOf(const json& control, const SourcePath& where) {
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
        // The default -1 lies outside the allowed 0 to 0xFFFFFFFF and so marks an absent tag. The
        // 64-bit type leaves room for it beside tags that use all 32 bits.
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
void CollectControls(const json& list, const SourcePath& where, ViewState* view, uint32_t* nextId) {
    // Walks the tree depth first, a parent before its children. A mask may refer to a control that
    // comes later in the source, so the whole walk must be finished before the first record is
    // written.
    if (!list.is_array()) {
        where.Fail("expected a list of controls");
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const json& control = list[i];
        const SourcePath at = where.Item("controls", i, control);
        if (!control.is_object()) {
            at.Fail("expected an object");
        }
        const uint32_t tag = TagOf(control, at);
        const int64_t given = Integer(control, "id", -1, 0, 0x7FFFFFFE, at);
        // nextId is shared by the whole recursion, so generated ids run on across nested lists.
        // WriteView has already moved it past the given ids: with a view id of 0 and given ids 3
        // and 7 it starts at 8, and controls without an id get 8, 9 and so on in walk order.
        const uint32_t id = given >= 0 ? static_cast<uint32_t>(given) : (*nextId)++;
        if (view->byId.count(id) != 0) {
            at.Child("id").Fail("id " + std::to_string(id) + " is used twice in the view");
        }
        // Both maps hold the index that push_back below is about to fill, so they are set before
        // it. Indexes are used because the vector grows during the walk, which would leave
        // pointers into it dangling.
        view->byId[id] = view->controls.size();
        // emplace leaves an existing entry alone, so a repeated name keeps pointing to its first
        // control and later ones can be reached by id only.
        view->byName.emplace(String(control, "name", "", 63, at), view->controls.size());
        // The address of the JSON element serves as its identity in WriteControls, so the source
        // tree must stay alive and unchanged until the view is written.
        view->controls.push_back({id, tag, &control, at});
        if (const json* children = Field(control, "children")) {
            // These are the two kinds for which WriteControl writes a child list; children under
            // another kind would be collected and then missing from the output.
            if (tag != Dodov::kTagGroup && tag != Dodov::kTagSprite) {
                at.Child("children").Fail("only groups and sprites hold children");
            }
            CollectControls(*children, at.Child("children"), view, nextId);
        }
    }
}

// Control id referred to by id or name.
const ControlInfo& ControlRef(const json& value, const ViewState& view, const SourcePath& where) {
    // The view itself can be found by its id, as WriteView registers it, but not by its name. The
    // result refers into view.controls, so it is valid only until that vector grows.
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

void WriteActions(const json* list, const Tables& tables, const SourcePath& where, GbsWriter* out,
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
        const SourcePath at = where.Item("actions", i, action);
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
            // Message actions take no parameter, yet the word is written so that both kinds share
            // one layout: tag, size, id, float.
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
void WriteText(const std::string& text, GbsWriter* out) {
    out->Text(text, text.size() + 1);
    out->Pad4();
}

// Gives the bytes that WriteText adds for this text, so the two must agree. The terminator is
// counted and the sum rounded up to 4: "abc" gives (3 + 1 + 3) / 4 * 4 = 4 and "Play" gives 8. An
// empty text gives 0, and the callers then skip WriteText, so not even a terminator is stored.
uint32_t TextLength(const std::string& text) {
    return text.empty() ? 0 : static_cast<uint32_t>((text.size() + 1 + 3) / 4 * 4);
}

void WriteControl(const ControlInfo& info, const ViewState& view, const Tables& tables,
                  GbsWriter* out);

// Second pass: writes one level of the tree, while deeper levels follow through WriteControl. The
// count covers this level only, not grandchildren. CollectControls has already rejected a list
// that is not an array.
void WriteControls(const json* list, const ViewState& view, const Tables& tables, GbsWriter* out,
                   uint32_t* count) {
    *count = 0;
    if (list == nullptr) {
        return;
    }
    for (const json& control : *list) {
        // Controls were listed in this same order by CollectControls.
        for (const ControlInfo& info : view.controls) {
            // Compares addresses, not contents, since two controls may look the same. The list
            // must be the very JSON that CollectControls walked; elements of a copy would match
            // nothing and be left out.
            if (info.source == &control) {
                WriteControl(info, view, tables, out);
                ++*count;
                break;
            }
        }
    }
}

// Writes the fields that views and controls have in common. The record must begin at offset 0 of
// out, since the callers patch the size word at byte 4, right after the tag.
void WriteHeader(const ControlInfo& info, uint32_t tag, const ViewState* view, GbsWriter* out) {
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
    // WriteView passes a null view for its own header, so a mask on the view itself is ignored and
    // -1 is written.
    if (const json* ref = Field(c, "mask"); ref != nullptr && view != nullptr) {
        const ControlInfo& target = ControlRef(*ref, *view, info.where.Child("mask"));
        if (target.tag != Dodov::kTagMask) {
            info.where.Child("mask").Fail("names a control that is not a mask");
        }
        mask = static_cast<int32_t>(target.id);
    }
    out->I32(mask);
}

// Builds the record in a writer of its own and appends it to the parent when complete, so the size
// word is at byte 4 at any nesting depth. The order of the writes in each case is the record's
// layout and must not change.
void WriteControl(const ControlInfo& info, const ViewState& view, const Tables& tables,
                  GbsWriter* parent) {
    const json& c = *info.source;
    const SourcePath& at = info.where;
    GbsWriter out;
    WriteHeader(info, info.tag, &view, &out);
    const std::vector<std::string> hori = {"left", "center", "right"};
    const std::vector<std::string> vert = {"top", "center", "bottom"};
    switch (info.tag) {
        case Dodov::kTagGroup: {
            // Children go to a separate writer because their count stands before them in the
            // record and is known only once they are written.
            GbsWriter children;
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
            // Bit 0 is the horizontal flip and bit 1 the vertical one, so both together give 3.
            const uint32_t flip =
                (c.value("flipH", false) ? 1u : 0u) | (c.value("flipV", false) ? 2u : 0u);
            out.U32(flip);
            GbsWriter children;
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
            // The word "outline" shares the field with the numeric shadow. Its bits read as the
            // signed number -559038737, far outside -1000 to 1000, so no numeric shadow can be
            // mistaken for it.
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
            // The actions are collected first because their count comes before the text, while the
            // records themselves come after it.
            GbsWriter actions;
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
            // Checked before value is read, because low and high are its limits and low its
            // default. The defaults count too: a min of 200 without a max fails, as max is then
            // 100.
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
        // A custom control gets here only if its tag has no case above. One whose tag equals a
        // built-in kind's gets that kind's layout, and its words are not read.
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
                    // Keeps the low 32 bits, so a word may be given signed or unsigned: -1 and
                    // 4294967295 both give 0xFFFFFFFF.
                    out.U32(static_cast<uint32_t>(word.get<int64_t>()));
                }
            }
            break;
    }
    // Patched last, since the size covers the header, the fields and all nested records. A
    // toggle's size, for example, is its header plus three words, 12 bytes.
    out.Patch(4, static_cast<uint32_t>(out.Size()));
    parent->Append(out);
}

uint32_t ResourceRef(const json& value, const Tables& tables, const SourcePath& where) {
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

// Collects the controls, then writes controls and animations into buffers of their own and
// assembles the record at the end, because the head of the record needs their counts and sizes.
void WriteView(const json& view, const Tables& tables, const SourcePath& at, GbsWriter* out) {
    if (!view.is_object()) {
        at.Fail("expected an object");
    }
    ViewState state;
    uint32_t nextId = 1;
    const int64_t ownId = Integer(view, "id", 0, 0, 0x7FFFFFFE, at);
    // The view takes index 0 of controls, which the header below relies on. Having its id in byId
    // also keeps its controls from using the same one.
    state.byId[static_cast<uint32_t>(ownId)] = 0;
    state.controls.push_back({static_cast<uint32_t>(ownId), Dodov::kTagView, &view, at});
    nextId = static_cast<uint32_t>(ownId) + 1;
    const json* controls = Field(view, "controls");
    if (controls != nullptr) {
        // Explicit ids first, so generated ones never collide with them.
        std::vector<int64_t> given;
        // Passes over malformed elements silently, because CollectControls visits the same lists
        // next and reports them with their path. It is a std::function so that the lambda can call
        // itself.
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
        // state.controls is complete after this call and is not changed again, so references from
        // ControlRef stay valid while the records are written.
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
    GbsWriter body;
    uint32_t controlCount = 0;
    WriteControls(controls, state, tables, &body, &controlCount);
    GbsWriter anims;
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
    GbsWriter record;
    WriteHeader(state.controls[0], Dodov::kTagView, nullptr, &record);
    const uint32_t textureBytes = static_cast<uint32_t>(textureIds.size() * 4);
    const uint32_t soundBytes = static_cast<uint32_t>(soundIds.size() * 4);
    record.U32(static_cast<uint32_t>(textureIds.size()));
    record.U32(static_cast<uint32_t>(soundIds.size()));
    record.U32(controlCount);
    // Four offsets follow, counted from the first byte after them: texture ids, sound ids,
    // controls, animation block. With 2 textures, 1 sound and 300 bytes of controls they are 0, 8,
    // 12 and 312. The blocks must be appended below in this same order.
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
    // The last offset points here, so the animation block begins with three words and the first
    // animation follows 12 bytes later.
    record.U32(0);
    record.U32(0);
    record.U32(animCount);
    record.Append(anims);
    record.Patch(4, static_cast<uint32_t>(record.Size()));
    out->Append(record);
}

}  // namespace gbsbuild
