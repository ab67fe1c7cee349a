/*
 * Draws a ring segment as a row of quads around the middle of the control, from the values in its
 * ArcData record. The record comes in through the constructor, or the control allocates one of its
 * own and frees it again. ApplyKeyFrame writes the blended radius, width, colour and angles into
 * that same record, so a value given to one of their setters lasts only until the next key frame
 * is applied. Draw then uses whatever the record holds at that moment.
 */
#include "ui/views/manager/ArcControl.h"

#include <cmath>
#include <cstring>

#include "ui/runtime/Constants.h"
#include "ui/runtime/Graphics.h"
#include "ui/runtime/MemoryManager.h"

namespace {

// Five values of 4 bytes each, read at offsets 88 to 104 of a key frame.
constexpr size_t kArcKeyValues = 20;  // radius, width, colour, sweep, start

}  // namespace

ArcControl::ArcControl(Dodov::Scene* scene, Dodov::Control* parent, const ArcData* record)
    : Control(scene, parent, record != nullptr ? &record->header : nullptr) {
    if (mData != nullptr) {
        ArcData* r = Record();
        // A count of 0 or 1 becomes 2, the least that Draw accepts. The cast turns a negative
        // count into a large number that passes unchanged, and Draw then skips the arc.
        if (static_cast<uint32_t>(r->segments) < 2) {
            r->segments = 2;
        }
        // Draw tests for exactly 1 while GetClockwise accepts anything but 0, so the value is
        // brought to 0 or 1 here.
        r->clockwise = r->clockwise != 0 ? 1 : 0;
    }
}

// The base gets no record, so one is made here. Its zeroed width keeps Draw from drawing anything
// until SetWidth gives the arc a thickness.
ArcControl::ArcControl() : Control(nullptr, nullptr, nullptr) {
    void* memory = DODOV_ALLOC(sizeof(ArcData));
    if (memory != nullptr) {
        std::memset(memory, 0, sizeof(ArcData));
        ArcData* r = static_cast<ArcData*>(memory);
        r->header.fourCC = kTagArc;
        r->header.dataSize = sizeof(ArcData);
        r->header.maskID = -1;
        r->segments = 10;
        r->clockwise = 1;
        mData = &r->header;
    }
    mOwnsData = true;
}

// mData is cleared because the base destructor runs afterwards and must not find the freed record.
ArcControl::~ArcControl() {
    if (mOwnsData) {
        DODOV_FREE(mData);
        mData = nullptr;
    }
}

// The cast relies on the ControlData header being the first member of ArcData. There is no null
// check here: callers test mData first.
ArcData* ArcControl::Record() const {
    return reinterpret_cast<ArcData*>(mData);
}

void ArcControl::SetColor(unsigned color) {
    if (mData != nullptr) {
        Record()->color = color;
    }
}
unsigned ArcControl::GetColor() const {
    return mData != nullptr ? Record()->color : 0u;
}
void ArcControl::SetWidth(unsigned width) {
    if (mData != nullptr) {
        Record()->width = width;
    }
}
unsigned ArcControl::GetWidth() const {
    return mData != nullptr ? Record()->width : 0u;
}
void ArcControl::SetRadius(unsigned radius) {
    if (mData != nullptr) {
        Record()->radius = radius;
    }
}
unsigned ArcControl::GetRadius() const {
    return mData != nullptr ? Record()->radius : 0u;
}
void ArcControl::SetCentralAngle(unsigned degrees) {
    if (mData != nullptr) {
        Record()->centralAngle = degrees;
    }
}
unsigned ArcControl::GetCentralAngle() const {
    return mData != nullptr ? Record()->centralAngle : 0u;
}
void ArcControl::SetStartingDegree(unsigned degrees) {
    if (mData != nullptr) {
        Record()->startingDegree = degrees;
    }
}
unsigned ArcControl::GetStartingDegree() const {
    return mData != nullptr ? Record()->startingDegree : 0u;
}
void ArcControl::SetNumSegments(unsigned segments) {
    if (mData != nullptr) {
        Record()->segments = static_cast<int32_t>(segments < 2 ? 2 : segments);
    }
}
int ArcControl::GetNumSegments() const {
    return mData != nullptr ? Record()->segments : 0;
}
void ArcControl::SetClockwise(bool clockwise) {
    if (mData != nullptr) {
        Record()->clockwise = clockwise ? 1 : 0;
    }
}
bool ArcControl::GetClockwise() const {
    return mData != nullptr && Record()->clockwise != 0;
}

// Blends from `from` at t 0 to `to` at t 1. A missing side counts as 0 for sizes and angles and as
// 255 in each colour byte: with only `from` given, a radius of 80 at t 0.25 comes out as 60.
void ArcControl::ApplyKeyFrame(const Dodov::KeyFrameData* from, const Dodov::KeyFrameData* to,
                               float t) {
    Control::ApplyKeyFrame(from, to, t);
    if (mData == nullptr || (from == nullptr && to == nullptr)) {
        return;
    }
    // A key frame too short to hold the arc's values counts as absent.
    auto values = [](const Dodov::KeyFrameData* key) {
        return key != nullptr && key->dataSize >= sizeof(Dodov::KeyFrameData) + kArcKeyValues
                   ? key
                   : nullptr;
    };
    from = values(from);
    to = values(to);
    auto read = [](const Dodov::KeyFrameData* key, size_t offset, uint32_t fallback) {
        uint32_t v = fallback;
        if (key != nullptr) {
            std::memcpy(&v, reinterpret_cast<const unsigned char*>(key) + offset, sizeof v);
        }
        return v;
    };
    ArcData* r = Record();
    const uint32_t ra = read(from, 88, 0), rb = read(to, 88, 0);
    const uint32_t wa = read(from, 92, 0), wb = read(to, 92, 0);
    const uint32_t ca = read(from, 96, 0xFFFFFFFFu), cb = read(to, 96, 0xFFFFFFFFu);
    const uint32_t aa = read(from, 100, 0), ab = read(to, 100, 0);
    const uint32_t sa = read(from, 104, 0), sb = read(to, 104, 0);
    uint32_t color = 0;
    // Each colour byte is blended alone, so none carries into its neighbour: 255 to 0 at t 0.5
    // gives 127.5, cut to 127.
    for (int shift = 0; shift < 32; shift += 8) {
        const float a = static_cast<float>((ca >> shift) & 0xFFu);
        const float b = static_cast<float>((cb >> shift) & 0xFFu);
        color |= (static_cast<uint32_t>(static_cast<int>(a + (b - a) * t)) & 0xFFu) << shift;
    }
    auto lerp = [t](uint32_t a, uint32_t b) {
        // The 64-bit difference lets a value shrink without wrapping: 100 to 40 at t 0.5 is 100 -
        // 60 * 0.5 = 70.
        const float diff = static_cast<float>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
        return static_cast<uint32_t>(static_cast<int64_t>(static_cast<float>(a) + diff * t));
    };
    // Angles blend as plain numbers, not the short way round the circle: 350 to 10 degrees at t
    // 0.5 gives 180.
    auto mix = [t](uint32_t a, uint32_t b) {
        return static_cast<uint32_t>(
            static_cast<int64_t>(static_cast<float>(a) * (1.0f - t) + static_cast<float>(b) * t));
    };
    r->radius = lerp(ra, rb);
    r->width = lerp(wa, wb);
    r->color = color;
    r->centralAngle = mix(aa, ab);
    r->startingDegree = mix(sa, sb);
}

void ArcControl::Draw(Dodov::Graphics* graphics) {
    if (!mEnabled || mData == nullptr) {
        return;
    }
    const ArcData* r = Record();
    if (r->segments <= 1 || r->width == 0) {
        return;
    }
    const int32_t segments = r->segments < kMaxSegments ? r->segments : kMaxSegments;
    Dodov::GUIVertex* v = graphics->AllocateVertices(6 * segments);
    if (v == nullptr) {
        return;
    }
    // Pushed only once the vertices are there, so the early returns above leave the matrix stack
    // balanced.
    graphics->PushMatrix(GetTransform());
    const float radius = static_cast<float>(r->radius);
    // Integer division drops an odd unit: radius 100 with width 10 or 11 spans 95 to 105.
    const float half = static_cast<float>(r->width / 2);
    const float inner = radius - half;
    const float outer = radius + half;
    const float start =
        static_cast<float>(r->startingDegree) * (VectorMath::Constants::PI / 180.0f);
    const float sweep = static_cast<float>(r->centralAngle) * (VectorMath::Constants::PI / 180.0f);
    const VectorMath::Vector2& size = GetSize();
    const float cx = size.x * 0.5f;
    const float cy = size.y * 0.5f;
    const bool clockwise = r->clockwise == 1;
    // A counter-clockwise arc has its directions negated too, so starting degree 0 lies right of
    // the centre when clockwise and left of it when not.
    const float s = clockwise ? 1.0f : -1.0f;
    for (int32_t i = 0; i < segments; ++i) {
        // The end of one piece and the start of the next come from the same expression, so
        // neighbours share their edge exactly. A 90 degree sweep in 10 pieces advances 9 degrees a
        // piece.
        const double a0 = static_cast<double>(i) / segments * sweep;
        const double a1 = static_cast<double>(i + 1) / segments * sweep;
        const float t0 = static_cast<float>(clockwise ? start + a0 : start - a0);
        const float t1 = static_cast<float>(clockwise ? start + a1 : start - a1);
        const float d0x = s * std::cos(t0), d0y = s * std::sin(t0);
        const float d1x = s * std::cos(t1), d1y = s * std::sin(t1);
        Dodov::GUIVertex* q = v + 6 * i;
        auto at = [&](float rad, float dx, float dy) {
            return Dodov::GUIVertex{cx + rad * dx, cy + rad * dy, 0.0f, 0.0f, 0.0f, r->color};
        };
        q[0] = at(outer, d0x, d0y);
        q[1] = at(outer, d1x, d1y);
        q[2] = at(inner, d0x, d0y);
        q[3] = q[2];
        q[4] = q[1];
        q[5] = at(inner, d1x, d1y);
    }
    // Two triangles a piece: 10 pieces make 60 vertices and 20 triangles.
    graphics->DrawPrimitives(0xFFFFFFFFu, Dodov::PRIMITIVE_TRIANGLE_LIST, 2 * segments, v, 0, false,
                             -1);
    graphics->PopMatrix();
}
