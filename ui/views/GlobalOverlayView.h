#pragma once
// Carries GlobalOverlay's steps out on the overlay's views ("FlyingText" and the interrupt view
// "2P Interrupt" of the same scene), keeping one animation handle per slot. The handler listens
// to the interrupt view's animation ends through `listen` (called with true when the view opens,
// false when it closes). Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "ui/views/GlobalOverlay.h"

namespace Dodov {
class Scene;
class View;
}  // namespace Dodov

class GlobalOverlayView final {
public:
    using Listen = std::function<void(Dodov::View* interrupt, bool on)>;

    explicit GlobalOverlayView(Listen listen);

    // The scene and its overlay view; null for both to unbind.
    void Bind(Dodov::Scene* scene, Dodov::View* view);
    Dodov::Scene* Scene() const { return mScene; }

    // Carries out `steps`; an interrupt view the scene lacks closes again in `overlay` at once.
    void Run(const GlobalOverlay::Steps& steps, GlobalOverlay* overlay);
    // The slot whose running animation on the overlay view (or, with `interrupt`, on the
    // interrupt view) is `id`; its handle is cleared.
    std::optional<GlobalOverlay::Slot> Ended(uint32_t id, bool interrupt);

private:
    Listen mListen;
    std::array<int64_t, GlobalOverlay::kSlotCount> mAnims;
    Dodov::Scene* mScene = nullptr;
    Dodov::View* mView = nullptr;
    Dodov::View* mInterruptView = nullptr;
};
