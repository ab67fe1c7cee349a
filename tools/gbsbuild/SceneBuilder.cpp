/*
 * Turns JSON scene text into the bytes of a ".gbs" scene and checks them by loading them back.
 * BuildFiles folds the further sources into the first as JSON text, Build fills in baked fonts and
 * lays out the records, Check loads the bytes with the runtime, and the output file is written
 * after both succeed. BuildScene reads textures, sounds, messages and fonts before views, because
 * WriteView is handed the id and name tables those sections fill. Faults in the source are thrown
 * as SourceError by the helpers and become false plus *error in Build and MergeSources, so the
 * helpers have to run inside those try blocks.
 */
#include "tools/gbsbuild/SceneBuilder.h"

#include <fstream>
#include <iterator>

#include "tools/gbsbuild/SourcePath.h"
#include "tools/gbsbuild/ViewSource.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/SceneData.h"
#include "ui/runtime/System.h"
#include "ui/runtime/UTF8String.h"
#include "ui/runtime/View.h"

namespace {

using namespace gbsbuild;  // NOLINT: the builder's own pieces

// The reference points into `root` or at the shared empty list, so it holds only while the list in
// `root` is left unchanged.
const json& List(const json& root, const char* key) {
    // Static because the reference returned for a missing key must outlive the call.
    static const json kEmpty = json::array();
    const auto found = root.find(key);
    if (found == root.end()) {
        return kEmpty;
    }
    if (!found->is_array()) {
        SourcePath(key).Fail("expected a list");
    }
    return *found;
}

// Fonts baked by fontbake: the description's fields fill in what the scene's entry leaves out.
void MergeBakedFonts(json* root, const std::string& folder) {
    // Wrong shapes are left alone here: BuildScene reports a root that is no object and a "fonts"
    // that is no list.
    if (!root->is_object() || !root->contains("fonts") || !(*root)["fonts"].is_array()) {
        return;
    }
    json& fonts = (*root)["fonts"];
    for (size_t i = 0; i < fonts.size(); ++i) {
        json& font = fonts[i];
        if (!font.is_object() || !font.contains("baked")) {
            continue;
        }
        // Gives a path such as: fonts[0] "Title" > baked.
        const SourcePath at = SourcePath("").Item("fonts", i, font).Child("baked");
        const json& baked = font["baked"];
        // A plain name: the description is looked for in the folder given, nowhere else.
        if (!baked.is_string() || baked.get<std::string>().empty() ||
            baked.get<std::string>().find_first_of("/\\.") != std::string::npos) {
            at.Fail("expected the plain name of a baked font");
        }
        const std::string path = folder + "/" + baked.get<std::string>() + ".json";
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            at.Fail(path + " cannot be read");
        }
        json description;
        try {
            // Caught here rather than in Build so that the message names the description file and
            // the font entry, not just the scene source.
            description = json::parse(in);
        } catch (const json::parse_error& e) {
            at.Fail(path + ": " + e.what());
        }
        if (!description.is_object()) {
            at.Fail(path + ": expected a JSON object");
        }
        // Only these six fields are taken over, so "id" and "name" have to stand in the scene
        // itself. A field already in the entry wins: with "size" 20 in the scene and 24 in the
        // description, the font keeps 20.
        for (const char* key : {"size", "pageWidth", "pageHeight", "ascent", "pages", "glyphs"}) {
            if (!font.contains(key) && description.contains(key)) {
                font[key] = description[key];
            }
        }
        // Last, because `baked` refers to the value erased here.
        font.erase("baked");
    }
}

// Each section grows in its own writer and is joined behind the header at the end, since the
// header holds offsets that depend on the finished section sizes.
Bytes BuildScene(const json& root) {
    // Without this test a source such as [] would pass: lookups in a value that is no object find
    // nothing, so each list would read as empty and the id as 0.
    if (!root.is_object()) {
        SourcePath("").Fail("the source must be a JSON object");
    }
    Tables tables;
    const SourcePath top("");
    GbsWriter textures;
    const json& textureList = List(root, "textures");
    // Textures take two passes. This one registers every id and file, so that an "atlas" resolved
    // in the second pass can refer to a texture further down the list.
    for (size_t i = 0; i < textureList.size(); ++i) {
        const json& t = textureList[i];
        const SourcePath at = top.Item("textures", i, t);
        if (!t.is_object()) {
            at.Fail("expected an object");
        }
        // Integer returns its fallback without a range check, while a given -1 fails the range. A
        // negative id therefore means that the field is missing. The 64-bit type holds -1 beside
        // the full unsigned 32-bit range.
        const int64_t id = Integer(t, "id", -1, 0, 0xFFFFFFFE, at);
        // At most 255 bytes, so the 256-byte field written below keeps at least one closing zero.
        const std::string file = String(t, "file", "", 255, at);
        if (id < 0 || file.empty()) {
            at.Fail("a texture needs \"id\" and \"file\"");
        }
        // emplace leaves the first entry in place and reports false when the id is already known.
        if (!tables.textures.emplace(static_cast<uint32_t>(id), file).second) {
            at.Child("id").Fail("texture id " + std::to_string(id) + " is used twice");
        }
    }
    for (size_t i = 0; i < textureList.size(); ++i) {
        const json& t = textureList[i];
        const SourcePath at = top.Item("textures", i, t);
        // The first pass has proved that the id is there and in range, so it is read without
        // another check.
        const uint32_t id = t["id"].get<uint32_t>();
        // A texture without an atlas is its own holder.
        const uint32_t holder =
            Field(t, "atlas") != nullptr ? TextureRef(t, "atlas", tables, false, at) : id;
        // The default is the whole texture, in the order u0, v0, u1, v1.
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
        // A texture record is 4 + 256 + 4 + 4 + 16 = 284 bytes, and the order of these writes is
        // its layout.
        textures.U32(id);
        textures.Text(tables.textures[id], 256);
        textures.U32(0);
        textures.U32(holder);
        for (float v : uv) {
            textures.F32(v);
        }
    }
    GbsWriter sounds;
    const json& soundList = List(root, "sounds");
    for (size_t i = 0; i < soundList.size(); ++i) {
        const json& s = soundList[i];
        const SourcePath at = top.Item("sounds", i, s);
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
        // A sound record is 4 + 256 + 4 = 264 bytes.
        sounds.U32(static_cast<uint32_t>(id));
        sounds.Text(name, 256);
        sounds.U32(0);
    }
    GbsWriter messages;
    const json& messageList = List(root, "messages");
    for (size_t i = 0; i < messageList.size(); ++i) {
        const json& m = messageList[i];
        const SourcePath at = top.Item("messages", i, m);
        if (!m.is_object()) {
            at.Fail("expected an object");
        }
        // The full 32-bit range is allowed here, one more than for textures, sounds and fonts.
        // Message ids are checked only against each other, so one may equal a resource id.
        const int64_t id = Integer(m, "id", -1, 0, 0xFFFFFFFF, at);
        if (id < 0) {
            at.Child("id").Fail("missing");
        }
        if (!tables.messages.insert(static_cast<uint32_t>(id)).second) {
            at.Child("id").Fail("message id " + std::to_string(id) + " is used twice");
        }
        // A message record is 4 + 64 = 68 bytes, and a missing text becomes 64 zero bytes.
        messages.U32(static_cast<uint32_t>(id));
        messages.Text(String(m, "text", "", 64, at), 64);
    }
    GbsWriter fonts;
    const json& fontList = List(root, "fonts");
    for (size_t i = 0; i < fontList.size(); ++i) {
        const json& f = fontList[i];
        const SourcePath at = top.Item("fonts", i, f);
        if (!f.is_object()) {
            at.Fail("expected an object");
        }
        const int64_t id = Integer(f, "id", -1, 0, 0xFFFFFFFE, at);
        const std::string name = String(f, "name", "", 63, at);
        if (id < 0 || name.empty()) {
            at.Fail("a font needs \"id\" and \"name\"");
        }
        // Both must be unique, as the id set and the name map each hold one entry per font. Font
        // ids are not compared with texture or sound ids.
        if (!tables.fontIds.insert(static_cast<uint32_t>(id)).second ||
            !tables.fontsByName.emplace(name, static_cast<uint32_t>(id)).second) {
            at.Fail("font id or name is used twice");
        }
        const json* glyphs = Field(f, "glyphs");
        if (glyphs != nullptr && !glyphs->is_array()) {
            at.Child("glyphs").Fail("expected a list");
        }
        // 0 pages is accepted, but then any glyph fails the page test below, since even page 0 is
        // past the end.
        const uint32_t pages = static_cast<uint32_t>(Integer(f, "pages", 1, 0, 64, at));
        // A font has a variable length, so it is built in a writer of its own, where offsets count
        // from the start of the record. The part before the glyphs is 100 bytes and each glyph
        // adds 40, so a font with two glyphs takes 180.
        GbsWriter record;
        record.U32(0);
        record.U32(0);
        record.U32(static_cast<uint32_t>(id));
        record.Text(name, 64);
        // Values from a baked description are already in the entry by now, so these defaults apply
        // only to what both leave out.
        record.U32(static_cast<uint32_t>(Integer(f, "size", 16, 1, 4096, at)));
        record.U32(static_cast<uint32_t>(Integer(f, "pageWidth", 256, 1, 16384, at)));
        record.U32(static_cast<uint32_t>(Integer(f, "pageHeight", 256, 1, 16384, at)));
        record.I32(static_cast<int32_t>(Integer(f, "ascent", 0, -4096, 4096, at)));
        record.U32(pages);
        // The count goes out before the glyphs. It stays true because the loop below writes one
        // record for each element or fails.
        record.U32(glyphs != nullptr ? static_cast<uint32_t>(glyphs->size()) : 0);
        for (size_t g = 0; glyphs != nullptr && g < glyphs->size(); ++g) {
            const json& glyph = (*glyphs)[g];
            const SourcePath ga = at.Item("glyphs", g, glyph);
            if (!glyph.is_object()) {
                ga.Fail("expected an object");
            }
            const bool image = glyph.value("image", false);
            uint32_t code = 0;
            const json* ch = Field(glyph, "char");
            // The order of the cases matters: the tag case comes before the character case, so a
            // four-byte text of an image glyph is packed as a tag even if it is a single UTF-8
            // character of four bytes.
            if (ch != nullptr && ch->is_number_unsigned()) {
                code = ch->get<uint32_t>();
            } else if (ch != nullptr && ch->is_string() && image &&
                       ch->get<std::string>().size() == 4) {
                const std::string tag = ch->get<std::string>();
                for (char byte : tag) {
                    // The first byte ends up highest: "ABCD" gives 0x41424344. The cast keeps
                    // bytes from 0x80 up from being sign-extended over the bits already gathered.
                    code = (code << 8) | static_cast<uint8_t>(byte);
                }
            } else if (ch != nullptr && ch->is_string() && !ch->get<std::string>().empty()) {
                // One UTF-8 character.
                Dodov::Array<unsigned> points;
                Dodov::UTF8String(ch->get<std::string>().c_str()).GetUnicodeChars(points);
                // One character is expected to give two entries, the first being its code point,
                // so the count is compared with 2 and not 1.
                if (points.Count() != 2) {
                    ga.Child("char").Fail("expected one character");
                }
                code = points[0];
            } else {
                ga.Child("char").Fail("expected a character, a code point or a 4-letter tag");
            }
            record.U32(code);
            record.U32(image ? 1 : 0);
            // The order of the names in this list and the next is the order of the words in the
            // record.
            for (const char* field : {"x", "y", "width", "height"}) {
                record.U32(static_cast<uint32_t>(Integer(glyph, field, 0, 0, 16384, ga)));
            }
            // These three may be negative, so they are written as signed words.
            for (const char* field : {"top", "advance", "left"}) {
                record.I32(static_cast<int32_t>(Integer(glyph, field, 0, -16384, 16384, ga)));
            }
            const int64_t page = Integer(glyph, "page", 0, 0, 63, ga);
            // Pages count from 0: a font with 2 pages accepts 0 and 1.
            if (page >= pages) {
                ga.Child("page").Fail("past the font's pages");
            }
            record.U32(static_cast<uint32_t>(page));
        }
        // Fills the second word, written as 0 above, with the size of the whole record including
        // its glyphs. This has to follow the last glyph and come before the append, because offset
        // 4 is relative to this record.
        record.Patch(4, static_cast<uint32_t>(record.Size()));
        fonts.Append(record);
    }
    GbsWriter views;
    const json& viewList = List(root, "views");
    for (size_t i = 0; i < viewList.size(); ++i) {
        // Views come last, when the tables hold every texture, sound, message and font of the
        // source.
        WriteView(viewList[i], tables, top.Item("views", i, viewList[i]), &views);
    }
    // The header is 14 words, 56 bytes: four leading words, five counts and five offsets. Views
    // stand before messages in both the counts and the offsets.
    GbsWriter scene;
    scene.U32(Dodov::kSceneMagic);
    scene.U32(0);
    scene.U32(Dodov::kSceneVersionBits);
    scene.U32(static_cast<uint32_t>(Integer(root, "id", 0, 0, 0xFFFFFFFF, top)));
    scene.U32(static_cast<uint32_t>(fontList.size()));
    scene.U32(static_cast<uint32_t>(textureList.size()));
    scene.U32(static_cast<uint32_t>(soundList.size()));
    scene.U32(static_cast<uint32_t>(viewList.size()));
    scene.U32(static_cast<uint32_t>(messageList.size()));
    // Offsets count from the end of the header, hence 0 for the fonts. With fonts of 180 bytes and
    // one texture, sound and message, textures start at 180, sounds at 464, messages at 728 and
    // views at 796.
    uint32_t at = 0;
    scene.U32(at);  // fonts
    at += static_cast<uint32_t>(fonts.Size());
    scene.U32(at);  // textures
    at += static_cast<uint32_t>(textures.Size());
    scene.U32(at);  // sounds
    at += static_cast<uint32_t>(sounds.Size());
    // The messages lie before the views in the data but their offset comes after that of the views
    // in the header, so it is kept until then.
    const uint32_t messageAt = at;
    at += static_cast<uint32_t>(messages.Size());
    scene.U32(at);  // views
    scene.U32(messageAt);
    // The order of these appends must match the order in which the sizes were summed above, or the
    // offsets point into the wrong section.
    scene.Append(fonts);
    scene.Append(textures);
    scene.Append(sounds);
    scene.Append(messages);
    scene.Append(views);
    return scene.Data();
}

// Check counts the controls it expects with this list. A kind the runtime makes by itself but that
// is absent here would make the counts differ and the scene fail.
bool IsBuiltInKind(uint32_t tag) {
    for (uint32_t kind :
         {Dodov::kTagGroup, Dodov::kTagSprite, Dodov::kTagLabel, Dodov::kTagButton, Dodov::kTagMask,
          Dodov::kTagSlider, Dodov::kTagTable, Dodov::kTagToggle}) {
        if (tag == kind) {
            return true;
        }
    }
    return false;
}

// Adds the entries of one table of `part` to the same table of `root`; `key` names what tells two
// entries apart ("id" or "name").
void MergeTable(json* root, const json& part, const char* table, const char* key) {
    const json& entries = List(part, table);
    if (entries.empty()) {
        return;
    }
    if (!root->contains(table)) {
        (*root)[table] = json::array();
    }
    json& into = (*root)[table];
    if (!into.is_array()) {
        SourcePath(table).Fail("expected a list");
    }
    // Entries are added to `into` as the loop goes, so an equal repeat within the same part is
    // also taken just once.
    for (size_t i = 0; i < entries.size(); ++i) {
        const json& entry = entries[i];
        const SourcePath at = SourcePath("").Item(table, i, entry);
        if (!entry.is_object() || !entry.contains(key)) {
            at.Fail(std::string("expected an entry with \"") + key + "\"");
        }
        bool taken = false;
        for (const json& existing : into) {
            const bool sameKey =
                existing.is_object() && existing.contains(key) && existing[key] == entry[key];
            // Fonts are told apart by id as well as by name.
            const bool sameFontId = std::string(table) == "fonts" && existing.is_object() &&
                                    existing.contains("id") && entry.contains("id") &&
                                    existing["id"] == entry["id"];
            // Either match is enough. A font with id 1 named "Body" meets an existing id 1 named
            // "Title" through the id, and is then refused because the entries differ.
            if (!sameKey && !sameFontId) {
                continue;
            }
            // The whole entries are compared, so a difference in any field counts, even one that
            // BuildScene does not read.
            if (existing != entry) {
                at.Fail(std::string("differs from the entry of the same ") +
                        (sameKey ? key : "id") + " in an earlier source");
            }
            taken = true;
            break;
        }
        // Added after the search has ended, because push_back may move the elements that
        // `existing` refers to.
        if (!taken) {
            into.push_back(entry);
        }
    }
}

// Stricter than MergeTable: a second view of the same name is refused even if it is identical.
void MergeViews(json* root, const json& part) {
    const json& views = List(part, "views");
    if (!root->contains("views")) {
        (*root)["views"] = json::array();
    }
    json& into = (*root)["views"];
    for (size_t i = 0; i < views.size(); ++i) {
        const json& view = views[i];
        const SourcePath at = SourcePath("").Item("views", i, view);
        if (!view.is_object() || !view.contains("name")) {
            at.Fail("expected a view with a name");
        }
        // The list includes views already added from this part, so a name used twice within one
        // part fails too.
        for (const json& existing : into) {
            if (existing.is_object() && existing.contains("name") &&
                existing["name"] == view["name"]) {
                at.Fail("a view of this name comes from an earlier source");
            }
        }
        into.push_back(view);
    }
}

bool ReadText(const std::string& path, std::string* text, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = path + ": cannot be read";
        return false;
    }
    // An empty file counts as read and gives an empty text, which the JSON parser then rejects.
    text->assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return true;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the stream, so the test below also sees an error that appears only when the
    // last bytes go out. A failed open shows there as well.
    out.close();
    if (!out) {
        *error = path + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace

bool SceneBuilder::Build(const std::string& sourceText, const std::string& sourceName,
                         std::vector<uint8_t>* out, std::string* error,
                         const std::string& fontFolder) {
    json root;
    try {
        // *out is assigned only once the whole scene has been built, so a failed build leaves it
        // as it was.
        root = json::parse(sourceText);
    } catch (const json::parse_error& e) {
        *error = sourceName + ": " + e.what();
        return false;
    }
    try {
        // Must run before BuildScene, which does not look at "baked" and would give the missing
        // fields their defaults.
        MergeBakedFonts(&root, fontFolder);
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
    // The loader takes a writable buffer, so it works on a copy and the caller's bytes stay as
    // they are.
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
        // Every top-level record of a built-in kind must have made its control; plug-in kinds
        // need their plug-in, which the check does not have.
        const Dodov::ViewData* data = view->GetViewData();
        // The first control record lies controlOffset bytes past the end of the view's fixed
        // header.
        const Dodov::ControlData* record = Dodov::RecordAt<const Dodov::ControlData>(
            data, sizeof(Dodov::ViewData) + data->controlOffset);
        uint32_t builtIn = 0;
        // Walks the records in the file data, each giving its own size and thereby the place of
        // the next.
        for (uint32_t c = 0; c < data->numControls; ++c) {
            builtIn += IsBuiltInKind(record->fourCC) ? 1 : 0;
            record = Dodov::RecordAt<const Dodov::ControlData>(record, record->dataSize);
        }
        // A view with a sprite, a label and a plug-in control has three records but must report
        // two controls.
        if (view->GetNumControls() != builtIn) {
            *error = std::string("view \"") + view->GetName() + "\" lost controls on load";
            return false;
        }
    }
    return true;
}

bool SceneBuilder::BuildFile(const std::string& sourcePath, const std::string& outputPath,
                             std::string* error, const std::string& fontFolder) {
    // With a single source nothing is merged, and the text goes to Build just as it was read.
    return BuildFiles({sourcePath}, outputPath, error, fontFolder);
}

bool SceneBuilder::MergeSources(const std::string& rootText, const std::string& partText,
                                const std::string& partName, std::string* merged,
                                std::string* error) {
    json root;
    json part;
    try {
        root = json::parse(rootText);
        part = json::parse(partText);
    } catch (const json::parse_error& e) {
        *error = partName + ": " + e.what();
        return false;
    }
    try {
        // A part that is a list would otherwise pass as one with nothing to add, since lookups in
        // it find no tables.
        if (!root.is_object() || !part.is_object()) {
            SourcePath("").Fail("expected a JSON object");
        }
        // Only these four tables and the views are carried over; other top-level fields of the
        // part, such as its "id", are dropped.
        MergeTable(&root, part, "fonts", "name");
        MergeTable(&root, part, "textures", "id");
        MergeTable(&root, part, "sounds", "id");
        MergeTable(&root, part, "messages", "id");
        MergeViews(&root, part);
    } catch (const SourceError& e) {
        *error = partName + ": " + e.what();
        return false;
    } catch (const json::exception& e) {
        *error = partName + ": " + e.what();
        return false;
    }
    *merged = root.dump();
    return true;
}

bool SceneBuilder::BuildFiles(const std::vector<std::string>& sourcePaths,
                              const std::string& outputPath, std::string* error,
                              const std::string& fontFolder) {
    if (sourcePaths.empty()) {
        *error = "no source given";
        return false;
    }
    std::string text;
    if (!ReadText(sourcePaths[0], &text, error)) {
        return false;
    }
    // After each round `text` is the JSON of all sources read so far. Baked fonts are not filled
    // in yet, so font entries are compared as their sources wrote them.
    for (size_t i = 1; i < sourcePaths.size(); ++i) {
        std::string part;
        std::string merged;
        if (!ReadText(sourcePaths[i], &part, error) ||
            !MergeSources(text, part, sourcePaths[i], &merged, error)) {
            return false;
        }
        text = std::move(merged);
    }
    std::vector<uint8_t> bytes;
    if (!Build(text, sourcePaths[0], &bytes, error, fontFolder)) {
        return false;
    }
    std::string reason;
    // Runs before the write, so a scene the runtime refuses does not replace an existing output
    // file.
    if (!Check(bytes, &reason)) {
        *error = sourcePaths[0] + ": " + reason;
        return false;
    }
    return WriteBytes(outputPath, bytes, error);
}
