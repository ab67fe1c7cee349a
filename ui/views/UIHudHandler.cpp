#include "ui/views/UIHudHandler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "render/DebugDraw.h"

UIHudHandler* UIHudHandler::LifeBarBit::_theUIHudHandler = nullptr;

namespace {
constexpr float kScreenW = 1280.0f;
constexpr float kScreenH = 720.0f;
}  // namespace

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

UIHudHandler::LifeBarBit& UIHudHandler::LifeBarBit::Create(const Rect<float>& rect, Color32BGRA c,
                                                           int32_t frames, int32_t fade) {
    List().emplace_back(rect, c, frames, fade);
    return List().back();
}

void UIHudHandler::LifeBarBit::SaveTo(std::vector<uint8_t>* bytes) {
    static_assert(std::is_trivially_copyable<LifeBarBit>::value, "fragments are plain");
    static_assert(
        sizeof(LifeBarBit) == sizeof(Color32BGRA) + 14 * sizeof(float) + 3 * sizeof(int32_t),
        "a fragment has no padding");
    const std::vector<LifeBarBit>& list = List();
    bytes->resize(list.size() * sizeof(LifeBarBit));
    if (!list.empty()) {
        std::memcpy(bytes->data(), list.data(), bytes->size());
    }
}

bool UIHudHandler::LifeBarBit::LoadFrom(const std::vector<uint8_t>& bytes) {
    if (bytes.size() % sizeof(LifeBarBit) != 0) {
        return false;
    }
    std::vector<LifeBarBit>& list = List();
    list.clear();
    for (size_t at = 0; at < bytes.size(); at += sizeof(LifeBarBit)) {
        LifeBarBit bit(Rect<float>{}, Color32BGRA(), 0, 0);
        std::memcpy(&bit, bytes.data() + at, sizeof(LifeBarBit));
        list.push_back(bit);
    }
    return true;
}

void UIHudHandler::LifeBarBit::Clear() {
    List().clear();
}

void UIHudHandler::LifeBarBit::InternalUpdate() {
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
    std::vector<LifeBarBit>& list = List();
    for (LifeBarBit& bit : list) {
        bit.InternalUpdate();
    }
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const LifeBarBit& bit) { return bit.Expired(); }),
               list.end());
    // Spawning reads the HUD screen's bar geometry; without the screen nothing new appears.
}

Color32BGRA UIHudHandler::LifeBarBit::CurrentColour() const {
    Color32BGRA c = colour;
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
