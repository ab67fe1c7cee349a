// Animation records of a scene source: channels of key frames and named frames with actions.

#include "tools/gbsbuild/ViewSource.h"
#include "ui/runtime/SceneData.h"

namespace gbsbuild {

namespace {

// The bytes of a control kind's own key values, and their defaults from the control.
void WriteKindKeyValues(const ControlInfo& target, const json& key, const SourcePath& at,
                        GbsWriter* out) {
    // Values are looked up on the key first, then on the control, and last as a constant. The path
    // passed with each lookup belongs to the object being read, the key's or the control's. The
    // order of the writes is the record's layout, and the number of values depends on the kind.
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
            // Unlike the other label values, the shadow does not fall back to the control: a key
            // without one writes 0.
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
        // Other kinds have no values of their own, so their key frames end with the rotation.
        default:
            break;
    }
}

// Builds one key frame in its own buffer and appends it once its size is known. Position, size and
// similar values left out of the key repeat the control's own, so the record is complete without
// them.
void WriteKeyFrame(const json& key, const ControlInfo& target, uint32_t length,
                   const SourcePath& at, GbsWriter* out) {
    if (!key.is_object()) {
        at.Fail("expected an object");
    }
    const json& c = *target.source;
    // The default of -1 lies outside the accepted range, so a negative result can only mean that
    // the field is missing.
    const int64_t frame = Integer(key, "frame", -1, 0, 0xFFFFFFFF, at);
    if (frame < 0) {
        at.Child("frame").Fail("missing");
    }
    // Frames count from 0: a length of 30 accepts 0 to 29, and a length of 0 accepts none.
    if (frame >= length) {
        at.Child("frame").Fail("at or past the animation's length " + std::to_string(length));
    }
    GbsWriter k;
    k.U32(Dodov::kTagKeyFrame);
    // Holds the place of the record's size at byte 4, filled in by the Patch call at the end.
    k.U32(0);
    k.U32(static_cast<uint32_t>(frame));
    k.U32(Choice(key, "ease", 0, {"none", "in", "out", "inout"}, at));
    k.I32(static_cast<int32_t>(Integer(key, "amount", 100, 0, 100, at)));
    // Stands in for missing anchors, so the loop below writes zeros for them. It is a named object
    // because the reference a has to stay valid throughout that loop.
    const json empty = json::object();
    const json* anchors = Field(key, "anchors");
    const json& a = anchors != nullptr ? *anchors : empty;
    const SourcePath anchorsAt = at.Child("anchors");
    // Each edge writes two numbers, for example "left" and then "leftFraction". Anchors default to
    // 0 and not to the control's values, unlike the pairs further down.
    for (const char* edge : {"left", "right", "top", "bottom"}) {
        k.F32(static_cast<float>(Number(a, edge, 0.0, anchorsAt)));
        k.F32(static_cast<float>(
            Number(a, (std::string(edge) + "Fraction").c_str(), 0.0, anchorsAt)));
    }
    // These two zeros are part of the layout; dropping them would shift the fields that follow.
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
    // Patched last because the size varies with the control's kind. It counts from the record's
    // first byte, header included.
    k.Patch(4, static_cast<uint32_t>(k.Size()));
    out->Append(k);
}

}  // namespace

// Gathers channels and named frames in separate buffers first, since the record states their
// counts, and the channels' byte size, ahead of their contents.
void WriteAnimation(const json& anim, const ViewState& view, const Tables& tables,
                    const SourcePath& at, GbsWriter* out) {
    if (!anim.is_object()) {
        at.Fail("expected an object");
    }
    const std::string name = String(anim, "name", "", 63, at);
    if (name.empty()) {
        at.Child("name").Fail("missing");
    }
    // A missing length becomes 0, with which the checks below refuse any loop, key frame or named
    // frame.
    const uint32_t length = static_cast<uint32_t>(Integer(anim, "length", 0, 0, 1000000, at));
    // Both ends stay -1 when the animation has no loop.
    int32_t loopStart = -1;
    int32_t loopEnd = -1;
    if (Field(anim, "loop") != nullptr) {
        const Pair loop = Vec2(anim, "loop", {0, 0}, at);
        // The range tests come first so that the casts to int32_t only see values below the
        // length. The casts then demand whole frames: with length 13, [5, 12] passes and [5, 11.5]
        // does not. Lengths up to 1000000 are exact as floats, so the comparison with the length
        // loses nothing.
        if (loop.a < 0 || loop.b < loop.a || loop.b >= static_cast<float>(length) ||
            loop.a != static_cast<float>(static_cast<int32_t>(loop.a)) ||
            loop.b != static_cast<float>(static_cast<int32_t>(loop.b))) {
            at.Child("loop").Fail("expected [start, end] frames with start <= end < length");
        }
        loopStart = static_cast<int32_t>(loop.a);
        loopEnd = static_cast<int32_t>(loop.b);
    }
    GbsWriter channels;
    uint32_t channelCount = 0;
    if (const json* list = Field(anim, "channels")) {
        if (!list->is_array()) {
            at.Child("channels").Fail("expected a list");
        }
        for (size_t i = 0; i < list->size(); ++i) {
            const json& channel = (*list)[i];
            const SourcePath ch = at.Item("channels", i, channel);
            // A channel that is not an object is treated as having no control. The dereference
            // below relies on Fail not returning.
            const json* ref = channel.is_object() ? Field(channel, "control") : nullptr;
            if (ref == nullptr) {
                ch.Child("control").Fail("missing");
            }
            // The control supplies the id stored in the channel as well as the kind and default
            // values for its key frames.
            const ControlInfo& target = ControlRef(*ref, view, ch.Child("control"));
            const json* keys = Field(channel, "keys");
            if (keys == nullptr || !keys->is_array()) {
                ch.Child("keys").Fail("expected a list of key frames");
            }
            GbsWriter body;
            body.U32(0);
            body.U32(0);
            body.U32(target.id);
            body.U32(static_cast<uint32_t>(keys->size()));
            // Keys are written in the order of the source, without sorting by frame number.
            for (size_t k = 0; k < keys->size(); ++k) {
                WriteKeyFrame((*keys)[k], target, length, ch.Item("keys", k, (*keys)[k]), &body);
            }
            body.Patch(4, static_cast<uint32_t>(body.Size()));
            channels.Append(body);
            ++channelCount;
        }
    }
    GbsWriter frames;
    uint32_t frameCount = 0;
    if (const json* list = Field(anim, "frames")) {
        if (!list->is_array()) {
            at.Child("frames").Fail("expected a list");
        }
        for (size_t i = 0; i < list->size(); ++i) {
            const json& frame = (*list)[i];
            const SourcePath fr = at.Item("frames", i, frame);
            if (!frame.is_object()) {
                fr.Fail("expected an object");
            }
            const int64_t number = Integer(frame, "frame", -1, 0, 0xFFFFFFFF, fr);
            if (number < 0 || number >= length) {
                fr.Child("frame").Fail("missing, or at or past the animation's length");
            }
            // The action count stands before the actions in the frame's record, so they are
            // collected here until it is known.
            GbsWriter actions;
            uint32_t actionCount = 0;
            WriteActions(Field(frame, "actions"), tables, fr, &actions, &actionCount);
            GbsWriter body;
            body.U32(0);
            body.U32(0);
            // The name may be empty here, unlike the animation's. Its limit of 63 is one below the
            // field width of 64.
            body.Text(String(frame, "name", "", 63, fr), 64);
            body.U32(static_cast<uint32_t>(number));
            body.U32(actionCount);
            body.Append(actions);
            body.Patch(4, static_cast<uint32_t>(body.Size()));
            frames.Append(body);
            ++frameCount;
        }
    }
    GbsWriter record;
    record.U32(0);
    record.U32(0);
    record.Text(name, 64);
    record.U32(length);
    record.I32(loopStart);
    record.I32(loopEnd);
    record.U32(channelCount);
    record.U32(frameCount);
    // Frames follow the channels directly, so this size is also the distance from the first
    // channel to the first frame.
    record.U32(static_cast<uint32_t>(channels.Size()));
    record.Append(channels);
    record.Append(frames);
    // Patched after both lists are in, so the size covers the header, the channels and the frames.
    record.Patch(4, static_cast<uint32_t>(record.Size()));
    out->Append(record);
}

}  // namespace gbsbuild
