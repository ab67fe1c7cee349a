/*
 * Turns each drop in a fighter's life into a short-lived rectangle that breaks off the life bar,
 * tumbles and fades. The per-frame update moves and ages the fragments in flight, erases the
 * expired ones, then compares each present member's life with the value seen last and spawns a
 * fragment over the lost stretch. The fragment list and the last-seen lives are shared state
 * outside the screen object, and a savestate carries both, so a frame run again spawns the same
 * fragments. Drawing only reads that state.
 */
#include "ui/views/UIHudHandler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "render/DebugDraw.h"
#include "ui/views/HudState.h"
#include "ui/views/UISceneQueries.h"

// Null means there is no screen to measure bars from: fragments already flying keep moving, but
// none are spawned.
UIHudHandler* UIHudHandler::LifeBarBit::_theUIHudHandler = nullptr;

namespace {
constexpr float kScreenW = 1280.0f;
constexpr float kScreenH = 720.0f;
}  // namespace

// Keeps the centre and the extents, so that turning and scaling work about the middle. The extents
// keep their sign: a rectangle given from right to left has a negative width.
UIHudHandler::LifeBarBit::LifeBarBit(const Rect<float>& rect, Color32BGRA c, int32_t frames,
                                     int32_t fade)
    : colour(c),
      centreX(rect.x0 + (rect.x1 - rect.x0) * 0.5f),
      centreY(rect.y0 + (rect.y1 - rect.y0) * 0.5f),
      width(rect.x1 - rect.x0),
      height(rect.y1 - rect.y0),
      lifetime(frames),
      fadeFrames(fade) {}

std::vector<UIHudHandler::LifeBarBit>& UIHudHandler::LifeBarBit::List() {
    static std::vector<LifeBarBit> list;
    return list;
}

std::array<float, 6>& UIHudHandler::LifeBarBit::ReferenceLife() {
    static std::array<float, 6> life{};
    return life;
}

UIHudHandler::LifeBarBit& UIHudHandler::LifeBarBit::Create(const Rect<float>& rect, Color32BGRA c,
                                                           int32_t frames, int32_t fade) {
    List().emplace_back(rect, c, frames, fade);
    // The reference lasts only until the list next grows or shrinks, so finish setting up the
    // fragment before creating another.
    return List().back();
}

void UIHudHandler::LifeBarBit::SaveTo(std::vector<uint8_t>* bytes) {
    static_assert(std::is_trivially_copyable<LifeBarBit>::value, "fragments are plain");
    // Fragments are saved as raw bytes, so padding would put indeterminate bytes into the
    // savestate. A new field must be added to this sum.
    static_assert(
        sizeof(LifeBarBit) == sizeof(Color32BGRA) + 14 * sizeof(float) + 3 * sizeof(int32_t),
        "a fragment has no padding");
    const std::vector<LifeBarBit>& list = List();
    const std::array<float, 6>& reference = ReferenceLife();
    bytes->resize(sizeof(reference) + list.size() * sizeof(LifeBarBit));
    std::memcpy(bytes->data(), reference.data(), sizeof(reference));
    if (!list.empty()) {
        std::memcpy(bytes->data() + sizeof(reference), list.data(),
                    list.size() * sizeof(LifeBarBit));
    }
}

bool UIHudHandler::LifeBarBit::LoadFrom(const std::vector<uint8_t>& bytes) {
    std::array<float, 6>& reference = ReferenceLife();
    // A savestate of a game without a HUD holds nothing: no fragments, no life seen yet.
    if (bytes.empty()) {
        Clear();
        return true;
    }
    // The size is checked before anything is written, so refused bytes leave the current fragments
    // and lives untouched. Valid data is the six reference floats followed by zero or more whole
    // fragments.
    if (bytes.size() < sizeof(reference) ||
        (bytes.size() - sizeof(reference)) % sizeof(LifeBarBit) != 0) {
        return false;
    }
    std::memcpy(reference.data(), bytes.data(), sizeof(reference));
    std::vector<LifeBarBit>& list = List();
    list.clear();
    for (size_t at = sizeof(reference); at < bytes.size(); at += sizeof(LifeBarBit)) {
        LifeBarBit bit(Rect<float>{}, Color32BGRA(), 0, 0);
        std::memcpy(&bit, bytes.data() + at, sizeof(LifeBarBit));
        list.push_back(bit);
    }
    return true;
}

void UIHudHandler::LifeBarBit::Clear() {
    List().clear();
    ReferenceLife().fill(0.0f);
}

void UIHudHandler::LifeBarBit::InternalUpdate() {
    // Velocity changes before position, so a fragment's first step already includes one frame of
    // acceleration.
    ++age;
    velocityX += accelerationX;
    velocityY += accelerationY;
    centreX += velocityX;
    centreY -= velocityY;
    scaleX += scaleStepX;
    scaleY += scaleStepY;
    angle += angleStep;
}

void UIHudHandler::LifeBarBit::Update() {
    const UIHudHandler* hud = _theUIHudHandler;
    Update(hud != nullptr ? hud->Context().Game().Hud().facts
                          : UISceneQueries::NoScene().Hud().facts);
}

void UIHudHandler::LifeBarBit::Update(const HudFacts& facts) {
    std::vector<LifeBarBit>& list = List();
    for (LifeBarBit& bit : list) {
        bit.InternalUpdate();
    }
    // Erasing comes before spawning, so a new fragment is neither moved nor aged until the next
    // frame and is first drawn exactly over the lost stretch.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const LifeBarBit& bit) { return bit.Expired(); }),
               list.end());
    // Spawning reads the HUD screen's bar geometry, measured when the screen starts; without the
    // screen nothing new appears. It does not wait for the screen's view to finish coming in,
    // which happens on a drawn frame: a frame run again must spawn what it spawned the first
    // time. The life seen last is kept either way, so a re-simulation sees the same history.
    const UIHudHandler* hud = _theUIHudHandler;
    const bool spawn = hud != nullptr && hud->BarsMeasured();
    const float k = facts.hudScale;
    for (size_t i = 0; i < facts.members.size(); ++i) {
        const HudMember& m = facts.members[i];
        if (!m.present || m.slot < 0 || m.slot > 5) {
            continue;
        }
        const size_t team = i / 3;
        const size_t position = i % 3;
        const float life = m.LifeFraction(facts.fill[team]);
        // The history goes by the member's slot, the bar geometry by its place in the list. After
        // Clear the history is zero, so the first life seen never counts as a loss.
        float& before = ReferenceLife()[static_cast<size_t>(m.slot)];
        if (spawn && life < before) {
            const BarGeometry& bars = hud->Bars();
            const float width = bars.width[position];
            const float sign = team == 0 ? 1.0f : -1.0f;
            // Bars drain away from their origin. With width 400 and life falling from 1.0 to 0.75,
            // the first team's piece spans origin to origin + 100, the second team's origin to
            // origin - 100.
            const float x0 = bars.originX[i] + sign * width * (1.0f - before);
            const float x1 = x0 + sign * (before - life) * width;
            const float y0 = kScreenH - bars.originY[i] - bars.height[i];
            const float y1 = kScreenH - bars.originY[i];
            // Scales about the screen centre to follow the HUD's scale: at 0.5, x = 100 becomes
            // 370.
            const auto scaled = [k](float v, float about) { return (v - about) * k + about; };
            const Rect<float> rect{scaled(x0, 640.0f), scaled(x1, 640.0f), scaled(y0, 360.0f),
                                   scaled(y1, 360.0f)};
            LifeBarBit& bit = Create(rect, Color32BGRA(247, 210, 64, 255), 14, 7);
            // The first steps raise the centre by 8, 6, 4 and 2 pixels, then the fragment falls
            // ever faster.
            bit.accelerationY = 2.0f;
            bit.velocityY = -10.0f;
            bit.velocityX = -2.0f * sign;
            bit.angleStep = 0.05235988f * sign;
        }
        before = life;
    }
}

Color32BGRA UIHudHandler::LifeBarBit::CurrentColour() const {
    Color32BGRA c = colour;
    // With a lifetime of 14 and a fade of 7, age 7 is still opaque and age 8 gives 6/7 of 255,
    // which is 218.
    const int32_t left = lifetime - age;
    if (fadeFrames > 0 && left < fadeFrames) {
        const float f = static_cast<float>(left) / static_cast<float>(fadeFrames) * 255.0f;
        c.a = static_cast<uint8_t>(std::min(std::max(f, 0.0f), 255.0f));
    }
    return c;
}

void UIHudHandler::LifeBarBit::InternalRender() const {
    const float w = width * scaleX * 0.5f;
    const float h = height * scaleY * 0.5f;
    const float cosA = std::cos(angle);
    const float sinA = std::sin(angle);
    // Turns the corner in pixels and only then divides by the screen size; turning normalised
    // coordinates would skew the rectangle, as the screen is not square.
    const auto corner = [&](float x, float y) {
        return Vector3{(x * cosA - y * sinA + centreX) / kScreenW,
                       (x * sinA + y * cosA + centreY) / kScreenH, 0.0f};
    };
    DebugDraw::DrawScreenRect(corner(-w, -h), corner(w, -h), corner(-w, h), corner(w, h),
                              CurrentColour());
}

void UIHudHandler::LifeBarBit::Render() {
    for (const LifeBarBit& bit : List()) {
        bit.InternalRender();
    }
}
