/*
 * Decides whether a UI scene block can be followed by direct reads, without changing it. Validate
 * hands the block to a Checker, whose Run goes from the header to the flat tables, the fonts and
 * then the views, and from each view down into controls, animations, key frames and actions. A
 * record is bounded inside its holder before its counts are read, and the bytes it covers go on a
 * shared list. After the walk that list is sorted to show that no two claimed ranges share bytes.
 * The first failure ends the check with false and a short reason.
 */
#include "ui/runtime/SceneValidator.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ui/runtime/SceneData.h"

namespace Dodov {

namespace {

// A byte range [begin, end) of the block, as offsets.
struct Span {
    // Offsets are 64-bit so that sums and products of 32-bit values from the file can't wrap
    // before they are compared with a limit.
    uint64_t begin;
    uint64_t end;
};

// Good for a single Run: mParts is filled during the walk and not emptied, so a second Run would
// find the header overlapping itself. The block and the reason string are held by pointer and must
// outlive the object.
class Checker {
public:
    Checker(const unsigned char* block, size_t length, std::string* reason)
        : mBlock(block), mLength(length), mReason(reason) {}

    bool Run() {
        // Has to come before the copy, which reads 56 bytes, and before rest is formed, whose end
        // would otherwise lie ahead of its begin.
        if (mLength < sizeof(SceneData)) {
            return Fail("file shorter than its header");
        }
        SceneData header;
        std::memcpy(&header, mBlock, sizeof header);
        Claim(0, sizeof(SceneData));
        const Span rest{sizeof(SceneData), mLength};
        // Header offsets count from byte 56, the start of rest. With textureOffset 0 and two
        // textures, the table covers bytes 56 to 624.
        if (!Table(rest, header.textureOffset, header.numTextures, sizeof(TextureData),
                   "texture table") ||
            !Table(rest, header.soundOffset, header.numSounds, sizeof(SoundData), "sound table") ||
            !Table(rest, header.messageOffset, header.numMessages, sizeof(MessageData),
                   "message table")) {
            return false;
        }
        // The names can be searched only now: the table check has proved that every entry, and so
        // its whole 256-byte field, lies in the block.
        for (uint32_t i = 0; i < header.numTextures; ++i) {
            const uint64_t at =
                rest.begin + header.textureOffset + uint64_t{i} * sizeof(TextureData);
            if (!Terminated(at + offsetof(TextureData, fileName), 256, "texture file name")) {
                return false;
            }
        }
        for (uint32_t i = 0; i < header.numSounds; ++i) {
            const uint64_t at = rest.begin + header.soundOffset + uint64_t{i} * sizeof(SoundData);
            if (!Terminated(at + offsetof(SoundData, name), 256, "sound name")) {
                return false;
            }
        }
        // Fonts vary in length, so each one's size word leads to the next. With numFonts 0 the
        // loop doesn't run and fontOffset goes unchecked.
        uint64_t at = rest.begin + header.fontOffset;
        for (uint32_t i = 0; i < header.numFonts; ++i) {
            uint64_t size = 0;
            if (!Record(rest, at, sizeof(FontData), "font", &size) ||
                !Terminated(at + offsetof(FontData, name), 64, "font name")) {
                return false;
            }
            const uint64_t glyphs = Word(at + offsetof(FontData, numGlyphs));
            // Two glyphs need 100 + 2 * 40 = 180 bytes, so a record of 176 fails while a longer
            // one passes.
            if (sizeof(FontData) + glyphs * sizeof(GlyphData) > size) {
                return Fail("font glyphs past the font record");
            }
            // Each page is a picture file loaded with the scene: a count no font comes near is
            // damage, not a font.
            if (Word(at + offsetof(FontData, numTextures)) > SceneValidator::kMaxFontPages) {
                return Fail("font page count");
            }
            Claim(at, at + size);
            at += size;
        }
        at = rest.begin + header.viewOffset;
        for (uint32_t i = 0; i < header.numViews; ++i) {
            uint64_t size = 0;
            if (!Record(rest, at, sizeof(ControlData), "view", &size) ||
                !Terminated(at + offsetof(ControlData, name), 64, "view name")) {
                return false;
            }
            // A record with another tag is accepted in the view list once its size and name are
            // good. Its contents are not walked, so it is claimed whole below, whereas View claims
            // its own parts one by one.
            if (Word(at) == kTagView && !View({at, at + size})) {
                return false;
            }
            if (Word(at) != kTagView) {
                Claim(at, at + size);
            }
            at += size;
        }
        // Must run last, since it compares the claims gathered by the whole walk.
        return Disjoint();
    }

private:
    // Returns false so that callers can write return Fail(...) or put it after ||. They stop at
    // once on false, which keeps the first reason from being overwritten.
    bool Fail(const char* what) {
        if (mReason != nullptr) {
            *mReason = what;
        }
        return false;
    }

    // Marks [begin, end) as read as one record's own fields. The runtime writes into records
    // (use counts, control properties), so two records sharing bytes could change each other's
    // offsets and counts after this check.
    void Claim(uint64_t begin, uint64_t end) {
        // An empty range covers no bytes. On the list it could be taken for an overlap when its
        // position falls inside another record.
        if (end > begin) {
            mParts.push_back({begin, end});
        }
    }

    // Once sorted by start, comparing neighbours is enough: if any two ranges overlap, some
    // adjacent pair does too. Ranges 56 to 340 and 340 to 604 merely touch and pass; a second one
    // starting at 336 fails.
    bool Disjoint() {
        std::sort(mParts.begin(), mParts.end(),
                  [](const Span& a, const Span& b) { return a.begin < b.begin; });
        for (size_t i = 1; i < mParts.size(); ++i) {
            if (mParts[i].begin < mParts[i - 1].end) {
                return Fail("records overlap");
            }
        }
        return true;
    }

    // Does no bounds check: the caller must already have shown that four bytes at this offset are
    // in the block. Copying avoids a cast to uint32_t, which would need the address to be aligned.
    uint32_t Word(uint64_t at) const {
        uint32_t value;
        std::memcpy(&value, mBlock + at, sizeof value);
        return value;
    }

    // An array of count fixed-size entries at offset from `within`'s start.
    bool Table(const Span& within, uint64_t offset, uint64_t count, uint64_t entry,
               const char* what) {
        const uint64_t start = within.begin + offset;
        // An empty table is fine whatever its offset says, as no entry will be read through it.
        if (count == 0) {
            return true;
        }
        // The start is compared with the end before the subtraction, which would wrap to a huge
        // unsigned number for a start past the end and let any count through.
        if (start % 4 != 0 || start > within.end || count * entry > within.end - start) {
            return Fail(what);
        }
        Claim(start, start + count * entry);
        return true;
    }

    // One variable-size record at `at`: its size word must be readable, at least `minimum`, a
    // multiple of 4, and the record must end inside `within`.
    bool Record(const Span& within, uint64_t at, uint64_t minimum, const char* what,
                uint64_t* size) {
        // The 8 bytes are the tag and the size word behind it, needed before the size can be read.
        // As above, the position is tested before it is subtracted.
        if (at % 4 != 0 || at < within.begin || at > within.end || within.end - at < 8) {
            return Fail(what);
        }
        *size = Word(at + 4);
        if (*size < minimum || *size % 4 != 0 || *size > within.end - at) {
            return Fail(what);
        }
        return true;
    }

    // The search covers the full field, so the caller must have bounded the record that holds it
    // first.
    bool Terminated(uint64_t at, size_t field, const char* what) {
        if (std::memchr(mBlock + at, 0, field) == nullptr) {
            return Fail(what);
        }
        return true;
    }

    bool View(const Span& view) {
        if (view.end - view.begin < sizeof(ViewData)) {
            return Fail("view record too short");
        }
        // The offsets in a view count from the end of its fixed part, byte 140, and whatever they
        // point at must stay inside this view, not just inside the block.
        const uint64_t base = view.begin + sizeof(ViewData);
        const Span inner{base, view.end};
        // Only the fixed part is claimed here. The id tables, controls and animations claim their
        // own bytes, and claiming the whole view as well would make each of them an overlap.
        Claim(view.begin, base);
        const uint32_t textureCount = Word(view.begin + offsetof(ViewData, numTextures));
        const uint32_t soundCount = Word(view.begin + offsetof(ViewData, numSounds));
        const uint32_t controlCount = Word(view.begin + offsetof(ViewData, numControls));
        if (!Table(inner, Word(view.begin + offsetof(ViewData, textureOffset)), textureCount, 4,
                   "view texture ids") ||
            !Table(inner, Word(view.begin + offsetof(ViewData, soundOffset)), soundCount, 4,
                   "view sound ids") ||
            !Controls(inner, base + Word(view.begin + offsetof(ViewData, controlOffset)),
                      controlCount, 0)) {
            return false;
        }
        const uint64_t list = base + Word(view.begin + offsetof(ViewData, animationOffset));
        // The 12-byte list head is required even in a view without animations, because the count
        // itself is read from it.
        if (list % 4 != 0 || list > view.end || view.end - list < sizeof(AnimationListData)) {
            return Fail("animation list");
        }
        Claim(list, list + sizeof(AnimationListData));
        uint64_t at = list + sizeof(AnimationListData);
        const uint32_t animations = Word(list + offsetof(AnimationListData, numAnimations));
        for (uint32_t i = 0; i < animations; ++i) {
            uint64_t size = 0;
            if (!Record(inner, at, sizeof(AnimationData), "animation", &size) ||
                !Animation({at, at + size})) {
                return false;
            }
            at += size;
        }
        return true;
    }

    bool Animation(const Span& anim) {
        if (!Terminated(anim.begin + offsetof(AnimationData, name), 64, "animation name")) {
            return false;
        }
        const Span inner{anim.begin + sizeof(AnimationData), anim.end};
        Claim(anim.begin, inner.begin);
        uint64_t at = inner.begin;
        const uint32_t channels = Word(anim.begin + offsetof(AnimationData, numChannels));
        for (uint32_t i = 0; i < channels; ++i) {
            uint64_t size = 0;
            if (!Record(inner, at, sizeof(ChannelData), "channel", &size)) {
                return false;
            }
            // Just the 16 fixed bytes, since Chain claims each key frame behind them.
            Claim(at, at + sizeof(ChannelData));
            const uint32_t keys = Word(at + offsetof(ChannelData, numKeyFrames));
            if (!Chain({at + sizeof(ChannelData), at + size}, keys, sizeof(KeyFrameData),
                       "key frame")) {
                return false;
            }
            at += size;
        }
        // This offset counts from byte 96 of the animation and may point anywhere inside it, even
        // back among the channels. Sharing bytes with one of them is caught later by Disjoint.
        at = inner.begin + Word(anim.begin + offsetof(AnimationData, mainKeyFrameOffset));
        const uint32_t mains = Word(anim.begin + offsetof(AnimationData, numMainKeyFrames));
        for (uint32_t i = 0; i < mains; ++i) {
            uint64_t size = 0;
            if (!Record(inner, at, sizeof(MainKeyFrameData), "main key frame", &size) ||
                !Terminated(at + offsetof(MainKeyFrameData, name), 64, "key frame name")) {
                return false;
            }
            Claim(at, at + sizeof(MainKeyFrameData));
            const uint32_t actions = Word(at + offsetof(MainKeyFrameData, numActions));
            if (!Chain({at + sizeof(MainKeyFrameData), at + size}, actions, sizeof(ActionData),
                       "action")) {
                return false;
            }
            at += size;
        }
        return true;
    }

    // `count` records back to back from `within`'s start, each at least `minimum` bytes.
    bool Chain(const Span& within, uint64_t count, uint64_t minimum, const char* what) {
        uint64_t at = within.begin;
        // A false count can't keep this running: each record takes at least the minimum, so the
        // span runs out. Three 16-byte actions in 32 bytes fail at the third, where no bytes are
        // left.
        for (uint64_t i = 0; i < count; ++i) {
            uint64_t size = 0;
            if (!Record(within, at, minimum, what, &size)) {
                return false;
            }
            Claim(at, at + size);
            at += size;
        }
        return true;
    }

    bool Controls(const Span& within, uint64_t at, uint64_t count, int depth) {
        // Bounds the recursion between Controls and Control, and with it the stack. A view's
        // direct controls have depth 0. The test comes before the loop, so a group or sprite at
        // depth 64 fails even when it has no children.
        if (depth > SceneValidator::kMaxDepth) {
            return Fail("controls nested too deeply");
        }
        for (uint64_t i = 0; i < count; ++i) {
            uint64_t size = 0;
            if (!Record(within, at, sizeof(ControlData), "control", &size) ||
                !Control({at, at + size}, depth)) {
                return false;
            }
            at += size;
        }
        return true;
    }

    // A control record's own fields: as long as its kind's fixed part, with its text and its
    // child and action records inside it.
    bool Control(const Span& rec, int depth) {
        // The name lies in the common header, which Controls has already required through Record's
        // minimum, so it can be read before the kind is known.
        if (!Terminated(rec.begin + offsetof(ControlData, name), 64, "control name")) {
            return false;
        }
        const uint64_t size = rec.end - rec.begin;
        switch (Word(rec.begin)) {
            case kTagGroup:
                if (size < sizeof(GroupData)) {
                    return Fail("group record too short");
                }
                // Children start right behind the fixed part and claim themselves, so the claim
                // stops there. They are walked within this record, not the parent's range, so a
                // child can't reach into a sibling.
                Claim(rec.begin, rec.begin + sizeof(GroupData));
                return Controls({rec.begin + sizeof(GroupData), rec.end},
                                rec.begin + sizeof(GroupData),
                                Word(rec.begin + offsetof(GroupData, numControls)), depth + 1);
            case kTagSprite:
                if (size < sizeof(SpriteData)) {
                    return Fail("sprite record too short");
                }
                Claim(rec.begin, rec.begin + sizeof(SpriteData));
                return Controls({rec.begin + sizeof(SpriteData), rec.end},
                                rec.begin + sizeof(SpriteData),
                                Word(rec.begin + offsetof(SpriteData, numControls)), depth + 1);
            case kTagLabel:
                if (size < sizeof(LabelData)) {
                    return Fail("label record too short");
                }
                // A label has no nested records, so its text and any padding are claimed with it.
                Claim(rec.begin, rec.end);
                return Text(rec, sizeof(LabelData),
                            Word(rec.begin + offsetof(LabelData, textLength)), nullptr);
            case kTagButton: {
                if (size < sizeof(ButtonData)) {
                    return Fail("button record too short");
                }
                uint64_t after = 0;
                const uint32_t length = Word(rec.begin + offsetof(ButtonData, textLength));
                if (!Text(rec, sizeof(ButtonData), length, &after)) {
                    return false;
                }
                // The claim ends where the text ends, leaving the actions to Chain. A 6-byte text
                // puts that end off a 4-byte boundary, so a button with actions then fails, while
                // one without actions passes.
                Claim(rec.begin, after);
                // Actions follow the text; writers pad the text to 4 bytes so they stay aligned.
                return Chain({after, rec.end}, Word(rec.begin + offsetof(ButtonData, numActions)),
                             sizeof(ActionData), "button action");
            }
            case kTagMask:
                Claim(rec.begin, rec.end);
                // Fail returns false, so a short record gives false and sets the reason in one
                // expression.
                return size >= sizeof(MaskData) || Fail("mask record too short");
            case kTagSlider:
                Claim(rec.begin, rec.end);
                return size >= sizeof(SliderData) || Fail("slider record too short");
            case kTagTable:
                Claim(rec.begin, rec.end);
                return size >= sizeof(TableData) || Fail("table record too short");
            case kTagToggle:
                Claim(rec.begin, rec.end);
                return size >= sizeof(ToggleData) || Fail("toggle record too short");
            default:
                Claim(rec.begin, rec.end);
                return true;  // a plug-in's record: its creator reads it against dataSize
        }
    }

    // A text of `length` bytes at `offset` in the record, ending in a 0 inside those bytes.
    bool Text(const Span& rec, uint64_t offset, uint64_t length, uint64_t* after) {
        const uint64_t start = rec.begin + offset;
        // The subtraction can't wrap, because callers have checked that the record is at least as
        // long as its fixed part.
        if (length > rec.end - start) {
            return Fail("text past its record");
        }
        // Length 0 is accepted as no text at all, and then there is no terminator to look for.
        if (length > 0 && std::memchr(mBlock + start, 0, length) == nullptr) {
            return Fail("text without terminator");
        }
        if (after != nullptr) {
            *after = start + length;
        }
        return true;
    }

    const unsigned char* mBlock;
    uint64_t mLength;
    std::string* mReason;
    std::vector<Span> mParts;
};

}  // namespace

bool SceneValidator::Validate(const unsigned char* block, size_t length, std::string* reason) {
    // Checked here because Checker reads from the block without testing the pointer. The reason
    // may be null throughout.
    if (block == nullptr) {
        if (reason != nullptr) {
            *reason = "no data";
        }
        return false;
    }
    return Checker(block, length, reason).Run();
}

// A null name matches nothing. The field must not be null and must hold a terminator, as strcmp
// has no length limit.
bool NameEquals(const char* field, const char* name) {
    return name != nullptr && std::strcmp(field, name) == 0;
}

}  // namespace Dodov
