#pragma once
// Base of every screen handler. A handler pairs one view of a loaded UI scene (not owned; null
// until the handler finds it) with game logic; the UI manager creates it from its view-table row,
// owns it, updates it while it is on top and passes it UI messages (read their data with
// ui/views/manager/UIMessageData.h). It reaches the game only through its context
// (ui/views/UIScreenContext.h). Every callback does nothing here: a handler overrides what it
// uses. Its own name, once set, addresses it in the manager's lookups and message delivery. How a
// screen is written and registered: ui/views/README.md. Main thread only.

#include <cstdint>
#include <string>

#include "ui/views/manager/UIMessage.h"
#include "ui/views/manager/UIScreenContext.h"

class ZInput;
namespace Dodov {
class Scene;
class View;
struct MessageArgs;
}  // namespace Dodov

class UIHandler {
public:
    using UIMessage = ::UIMessage;

    UIHandler(const UIScreenContext& context, Dodov::View* view);
    virtual ~UIHandler();
    UIHandler(const UIHandler&) = delete;
    UIHandler& operator=(const UIHandler&) = delete;

    virtual void ApplyDisplayType() {}
    virtual void OnAnimationEnded(void* /*sender*/, uint32_t /*animationId*/) {}
    virtual void OnAnimationFirstFrame(void* /*sender*/, uint32_t /*animationId*/) {}
    // `input` is the frame's per-player input array, or null.
    virtual void Update(ZInput* /*input*/) {}
    virtual void UpdatePassive(ZInput* /*input*/) {}
    // Names the handler after its view when it has no name yet and listens to the view's events
    // (once per event, however often it runs).
    virtual void Init();
    // Stops listening to the view's events.
    virtual void Deinit();
    // The base logs that the screen takes no messages.
    virtual void PassMsg(UIMessage message);
    virtual void OnDodovMessage(void* /*sender*/, const Dodov::MessageArgs& /*args*/) {}
    // An extra scale for the handler's views (the fight HUD's UI size); the base ignores it.
    virtual void SetExtraScale(float /*scale*/) {}
    // A record handed by name (the lobby screen takes lobby options); the base ignores it.
    virtual void SendData(const void* /*data*/) {}
    // Frames of the view's named animation; 0 without a view or such an animation.
    virtual uint32_t GetAnimationLength(const char* animationName);

    // How the UI manager hands a message over: the scene-loaded notice goes to a pending
    // LoadScene; everything else (and every notice for a handler that loads no scene through
    // it) reaches PassMsg.
    void Deliver(UIMessage message);

    // The global overlay's arcade banners are up: the HUD keeps its win-count panels hidden.
    static bool _isArcadeBannerShowing;

    // The first created view of the scene named exactly `name`, or null.
    static Dodov::View* GetViewByName(const std::string& name, const Dodov::Scene* scene);

    const std::string& GetName() const { return mName; }
    void SetName(const std::string& name) { mName = name; }
    const UIScreenContext& Context() const { return mContext; }
    Dodov::View* GetView() const { return mView; }
    bool IsInitialised() const { return mInitialised; }
    bool IsSuspended() const { return mSuspended; }
    bool IsSceneReady() const { return mSceneReady; }

protected:
    // Loads the UI scene `file` (its views made, `orderKey` its draw order) and calls
    // OnSceneReady once, with the scene and its view named `view`: at once when the scene is
    // already there, else when the manager announces a loaded scene that has the view. A later
    // call replaces a pending one. Releasing the scene stays the handler's. True when the scene
    // was loaded already (the manager's AddScene answer).
    bool LoadScene(const std::string& file, const std::string& view, int32_t orderKey = 0);
    // A LoadScene has not called OnSceneReady yet.
    bool IsSceneLoadPending() const { return !mPendingView.empty(); }
    // The scene of the last LoadScene and its view are there; the base does nothing.
    virtual void OnSceneReady(Dodov::Scene& /*scene*/, Dodov::View& /*view*/) {}

    std::string mName;
    UIScreenContext mContext;
    Dodov::View* mView;
    bool mSuspended = false;
    bool mInitialised = false;
    bool mSceneReady = false;

private:
    // Offers a loaded scene to the pending LoadScene; true when it had the view.
    bool OfferScene(Dodov::Scene& scene);

    std::string mPendingView;
    bool mUsesLoadScene = false;
};
