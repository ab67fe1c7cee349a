#include "ui/views/manager/HudLifeBars.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "ui/views/manager/HudState.h"

namespace {
constexpr float kScreenH = 720.0f;
}  // namespace

HudLifeBarBit& HudLifeBars::Create(const Rect<float>& rect, Color32BGRA c, int32_t frames,
                                   int32_t fade) {
    mList.emplace_back(rect, c, frames, fade);
    return mList.back();
}

void HudLifeBars::SaveTo(std::vector<uint8_t>* bytes) const {
    static_assert(std::is_trivially_copyable<HudLifeBarBit>::value, "fragments are plain");
    static_assert(
        sizeof(HudLifeBarBit) == sizeof(Color32BGRA) + 14 * sizeof(float) + 3 * sizeof(int32_t),
        "a fragment has no padding");
    bytes->resize(sizeof(mReferenceLife) + mList.size() * sizeof(HudLifeBarBit));
    std::memcpy(bytes->data(), mReferenceLife.data(), sizeof(mReferenceLife));
    if (!mList.empty()) {
        std::memcpy(bytes->data() + sizeof(mReferenceLife), mList.data(),
                    mList.size() * sizeof(HudLifeBarBit));
    }
}

bool HudLifeBars::LoadFrom(const std::vector<uint8_t>& bytes) {
    // A savestate of a game without a HUD holds nothing: no fragments, no life seen yet.
    if (bytes.empty()) {
        Clear();
        return true;
    }
    if (bytes.size() < sizeof(mReferenceLife) ||
        (bytes.size() - sizeof(mReferenceLife)) % sizeof(HudLifeBarBit) != 0) {
        return false;
    }
    std::memcpy(mReferenceLife.data(), bytes.data(), sizeof(mReferenceLife));
    mList.clear();
    for (size_t at = sizeof(mReferenceLife); at < bytes.size(); at += sizeof(HudLifeBarBit)) {
        HudLifeBarBit bit(Rect<float>{}, Color32BGRA(), 0, 0);
        std::memcpy(&bit, bytes.data() + at, sizeof(HudLifeBarBit));
        mList.push_back(bit);
    }
    return true;
}

void HudLifeBars::Clear() {
    mList.clear();
    mReferenceLife.fill(0.0f);
}

void HudLifeBars::SetBars(const BarGeometry& bars) {
    mBars = bars;
    mHaveBars = true;
}

void HudLifeBars::ForgetBars() {
    mHaveBars = false;
}

void HudLifeBars::Update(const HudFacts& facts) {
    for (HudLifeBarBit& bit : mList) {
        bit.InternalUpdate();
    }
    mList.erase(std::remove_if(mList.begin(), mList.end(),
                               [](const HudLifeBarBit& bit) { return bit.Expired(); }),
                mList.end());
    // Spawning reads the HUD screen's bar geometry, measured when the screen starts; without the
    // screen nothing new appears. It does not wait for the screen's view to finish coming in,
    // which happens on a drawn frame: a frame run again must spawn what it spawned the first
    // time. The life seen last is kept either way, so a re-simulation sees the same history.
    const float k = facts.hudScale;
    for (size_t i = 0; i < facts.members.size(); ++i) {
        const HudMember& m = facts.members[i];
        if (!m.present || m.slot < 0 || m.slot > 5) {
            continue;
        }
        const size_t team = i / 3;
        const size_t position = i % 3;
        const float life = m.LifeFraction(facts.fill[team]);
        float& before = mReferenceLife[static_cast<size_t>(m.slot)];
        if (mHaveBars && life < before) {
            const float width = mBars.width[position];
            const float sign = team == 0 ? 1.0f : -1.0f;
            const float x0 = mBars.originX[i] + sign * width * (1.0f - before);
            const float x1 = x0 + sign * (before - life) * width;
            const float y0 = kScreenH - mBars.originY[i] - mBars.height[i];
            const float y1 = kScreenH - mBars.originY[i];
            const auto scaled = [k](float v, float about) { return (v - about) * k + about; };
            const Rect<float> rect{scaled(x0, 640.0f), scaled(x1, 640.0f), scaled(y0, 360.0f),
                                   scaled(y1, 360.0f)};
            HudLifeBarBit& bit = Create(rect, Color32BGRA(247, 210, 64, 255), 14, 7);
            bit.accelerationY = 2.0f;
            bit.velocityY = -10.0f;
            bit.velocityX = -2.0f * sign;
            bit.angleStep = 0.05235988f * sign;
        }
        before = life;
    }
}

void HudLifeBars::Render() const {
    for (const HudLifeBarBit& bit : mList) {
        bit.InternalRender();
    }
}
