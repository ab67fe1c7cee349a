#pragma once
// The UI manager: the stack of screen handlers (index 0 the bottom, where the overlay "Global"
// stays; the top takes input), the view table that creates handlers by view name
// (ui/views/manager/UIViewTable.h), UI messages between handlers, the reference-counted UI scenes
// of the UI runtime with its back ends, the UI drawing of the frame and the overlay's banner,
// timer and training-objective requests. Embedded in the game scene and living as long as it; it
// knows the scene only through the scene's answers, one interface per screen family
// (ui/views/manager/UIGameSeams.h), which the view table hands to each screen's constructor. The
// manager
// owns its handlers and destroys each after its Deinit; handlers may change the stack from any
// callback made here, and every walk re-reads the stack after each callback. Main thread only.
//
// The bodies are split by concern: VantorelleUI.cpp (stack, view table, removal and unspool),
// VantorelleUIMessages.cpp (message delivery), VantorelleUIScenes.cpp (runtime, scenes, drawing,
// sounds) and VantorelleUIOverlay.cpp (banners, timers, objectives).

#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "render/RenderableBase.h"
#include "ui/views/manager/UIGameSeams.h"
#include "ui/views/manager/UIHandler.h"
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/UIOverlayRequest.h"
#include "ui/views/manager/UIScreenContext.h"

class DodovFileSystem;
class DodovRenderer;
class DodovSoundSystem;
class MorvanePlugin;
class UIDrawCallback;
class UISceneQueries;
class UIViewTable;
class ZInput;
namespace Dodov {
class System;
}  // namespace Dodov
namespace mv {
namespace sfx {
class device;
}
}  // namespace mv

class VantorelleUI final : public RenderableBase {
public:
    // One loaded UI scene file; the scene is owned by the runtime system.
    struct SceneInfo {
        Dodov::Scene* scene = nullptr;
        std::string fileName;
        int32_t refCount = 0;
        bool loaded = false;
    };

    // Builds the runtime system and its back ends (1280 x 720 UI space, runtime logging off).
    VantorelleUI();
    // Unloads the UI scenes and destroys the runtime; the handlers must be gone (DeinitViews).
    ~VantorelleUI() override;
    VantorelleUI(const VantorelleUI&) = delete;
    VantorelleUI& operator=(const VantorelleUI&) = delete;

    // Takes the game's answers, one object per screen family (not owned), and initialises the
    // sound back end.
    void Init(const UIGameSeams& seams);
    // Every family answered by `game` (not owned; null: a game without a scene), the form of a
    // test whose one object answers several families.
    void Init(UISceneQueries* game);
    // The game's answers without initialising sound (the manager's own tests).
    void SetSceneQueries(UISceneQueries* game);
    void SetSeams(const UIGameSeams& seams);
    // What the view table hands the screens it makes.
    const UIGameSeams& Seams() const { return mSeams; }
    // What every screen is created with.
    UIScreenContext ScreenContext() { return UIScreenContext(this); }
    // The audio device UI sounds play on; Init makes the sound back end's voices on it.
    void SetSoundDevice(const boost::shared_ptr<mv::sfx::device>& device);
    // The table AddView creates from; the game's table unless a test sets its own (not owned).
    void SetViewTable(const UIViewTable* table) { mViewTable = table; }

    // Creation. A name without a row creates nothing and is logged the first time it is asked.
    void AddView(std::string viewName);
    void AddView(const std::string& viewName, const std::string& listName, bool flag);
    void AddView(const std::string& viewName, const std::string& parameter);
    // The parameterised row "Dialog" with the menu file and the line-dialog flag; logs and does
    // nothing while a "Dialog" is up.
    void AddDialog(const std::string& menuFile, bool lineDialog);
    // Created at the next removal pass; names scheduled together are created last first.
    void ScheduleAddView(const std::string& viewName) { mScheduledViews.push_back(viewName); }

    // Lookup; a handler matches a name when its view's name or its non-empty own name equals it.
    UIHandler* GetActiveView(const std::string& name) const;
    bool IsHandlerInStack(const std::string& name) const;
    // Handlers above the nearest one whose own name is `name`; -1 when none has it.
    int NumHandlersFromTopToTarget(const std::string& name) const;
    // Own names from bottom to top, each followed by a blank.
    std::string GetAllUIHandlerNames() const;
    size_t NumHandlers() const { return mHandlerStack.size(); }
    // The handler at a stack index (0 the bottom), or null.
    UIHandler* GetHandler(size_t index) const;

    // Removal at once (Deinit, then destroyed).
    void RemoveView(const std::string& name);
    void RemoveUIHandler(const UIHandler* handler);
    void RemoveUIHandlers(const std::vector<UIHandler*>& handlers);
    void DeinitViews();
    void InitTopView();
    // Pops `count` from the top at the next removal pass; the last call's reinit flag wins.
    void ScheduleRemoveView(int count, bool reinit);

    // Unspool: popping back to a named screen.
    void SetUnspool(const std::string& name) { mUnspoolTarget = name; }
    void SetUnspoolMainMenu();
    void SetUnspoolAutoInit(bool flag);
    void SetUnspoolOverride(bool flag) { mUnspoolOverride = flag; }
    // The restore may go on (set when one completed, or by a screen that ends it).
    bool IsUnspoolOverride() const { return mUnspoolOverride; }
    bool IsUnspoolIdle() const { return mUnspoolIdle; }
    // Set when the social lobby reports that this player was kicked; while it is set the scene
    // shows its disconnect notice.
    void SetKickedFromLobby(bool kicked) { mKickedFromLobby = kicked; }
    bool IsKickedFromLobby() const { return mKickedFromLobby; }
    // Set by the lobby screen when this player has just left the social lobby for good, cleared
    // when a lobby is entered; the lobby's option screens and dialogs then close once.
    void SetLeftLobby(bool left) { mLeftLobby = left; }
    bool HasLeftLobby() const { return mLeftLobby; }
    // The main menu compares the build with the one the save data last saw once per manager
    // (the game has one for its run): true the first time only.
    bool TakePatchNotesCheck() { return !std::exchange(mPatchNotesChecked, true); }
    void CheckUnspool();
    // True when it popped anything; `lastRemoved` gets the own name of the last popped.
    bool DoUnspool(std::string target, std::string* lastRemoved);

    // The UI frame: top-view update when `run`, deferred messages, runtime update (step 1 when
    // `run`, else 0). `input` is the frame's per-player input array, or null.
    void Update(ZInput* input, bool run);
    void UpdatePassiveViews(ZInput* input);
    void TEMPBackFromOldMenu();

    // Messages (ui/views/UIMessage.h). The data belongs to the caller and is read during the call.
    void SendMsg(UIHandler::UIMessage message);
    void SendMsgToView(const std::string& name, UIHandler::UIMessage message, bool firstOnly);
    // Delivered at the next UI frame; the queue keeps its own copy of the data.
    template <uint32_t Id>
    void DeferredMsgToView(const std::string& name, const UIMessageDataType<Id>& data,
                           bool firstOnly) {
        QueueDeferred(name, Id, std::make_shared<const UIMessageDataType<Id>>(data), firstOnly);
    }
    template <uint32_t Id>
    void DeferredMsgToView(const std::string& name, bool firstOnly) {
        static_assert(std::is_void_v<UIMessageDataType<Id>>, "this id carries data");
        QueueDeferred(name, Id, nullptr, firstOnly);
    }
    // "Lobby" only: the first handler whose own name is "Lobby" gets SendData(data).
    void SendDataToView(const std::string& name, const void* data);

    // UI scenes. True when a loaded scene was referenced again; false when a load was started
    // (or failed: then no entry is kept).
    bool AddScene(const std::string& fileName, Dodov::Scene** out);
    bool AddScene(const std::string& fileName, bool loadViews);
    bool AddScene(const std::string& fileName, Dodov::Scene** out, bool loadViews,
                  int32_t orderKey);
    void ReleaseScene(const std::string& fileName);
    Dodov::Scene* GetActiveScene(const std::string& fileName) const;
    const std::vector<SceneInfo>& GetSceneList() const { return mSceneList; }
    void SetNextScene(const std::string& fileName, const std::string& viewName);
    void SetNextScene(const std::string& fileName, const std::string& viewName,
                      const std::string& cutscene);
    void OnScenePreload(void* sender, Dodov::Scene* scene);
    void OnSceneLoaded(void* sender, Dodov::Scene* scene);
    void OnSceneUnloaded(void* sender, Dodov::Scene* scene);
    Dodov::System* GetSystem() const { return mSystem.get(); }

    // Frame drawing.
    void Update(float step);
    void UpdateDrawOnly(bool skipDrawing);
    void SubmitDrawCommands(Camera* camera) override;
    void SetModelToWorld(const Matrix44&) override {}
    void SetWorldToView(const Matrix44&) override {}
    void SetViewToClip(const Matrix44&) override {}
    void SetSuperFlashValues(const Vector3&) override {}
    using RenderableBase::Update;
    void AddDrawCallback(const std::weak_ptr<const UIDrawCallback>& callback);
    void ClearDrawing();
    void SetHUDScale(float scale);

    // UI sounds.
    void SetDodovVolume(float volume);
    float DodovVolume() const;
    void PlayDodovSound(uint32_t soundId, float volume);
    void StopAllDodovSounds();
    void InitAllDodovSoundChannels();
    void DeInitAllDodovSoundChannels();

    // Overlay banner and timer requests, handed to "Global" one per UI frame.
    void ShowStayBannerAndTimer(const std::string& text, uint32_t value, bool hide,
                                bool drawGlobalOnly);
    void ShowStayBanner(const std::string& text, bool hide, bool drawGlobalOnly);
    void ShowCharTimer(uint32_t value, bool hide, bool drawGlobalOnly);
    void HideStayBannerAndTimer();
    void HideStayBanner();
    void HideCharTimer();
    void UpdateStayBanner();
    bool IsBannerActive() const { return mTimerShown || mBannerShown; }
    bool DrawGlobalOnly() const;
    size_t NumQueuedOverlayRequests() const { return mBannerQueue.size(); }
    const UIOverlayRequest& GetBannerState() const { return mBannerState; }
    const UIOverlayRequest& GetTimerState() const { return mTimerState; }

    // Training objectives, sent at once to the top handler.
    void Objective_SetMaxToDisplay(int count);
    void Objective_AddNew(const std::string& text);
    void Objective_UpdateDisplay(int index, const std::string& text);
    void Objective_SetComplete(int index, bool complete);
    void Objective_SetTopToDisplay(int index);
    void Objective_ShowDetails(bool show);
    void Objective_SetDetailText(const std::string& text);
    void Objective_ClearAll();
    void Objective_ShowInput(bool show);
    void Objective_SetInputDisplay(const std::string& text);
    void Objective_ShowExplanation(bool show);
    void Objective_SetExplanationText(const std::string& text);

private:
    struct DeferredMessage {
        std::string name;
        uint32_t id = 0;
        std::shared_ptr<const void> data;
        bool firstOnly = false;
    };

    void QueueDeferred(const std::string& name, uint32_t id, std::shared_ptr<const void> data,
                       bool firstOnly);
    void DeliverDeferred();
    static bool Matches(const UIHandler& handler, const std::string& name);
    // Deinit, destroy and erase the handler at a stack index.
    void DestroyAt(size_t index);
    void Push(std::unique_ptr<UIHandler> handler, bool initBeforePush);
    Dodov::View* LastSceneView(const std::string& viewName) const;
    // The view a screen is built on: none when the screen needs none, else the last scene's view
    // of that name; false when a needed view is missing.
    bool ViewForRow(bool needsView, const std::string& viewName, Dodov::View** view) const;
    void TopViewUpdate(ZInput* input);
    void CheckForHandlerRemoval();
    // Steps of the removal pass that pop handlers (scheduled count and held unspool).
    void PopForRemoval();
    void UnloadReleasedScenes();
    void SendTop(UIMessage message);
    // Logs a view name without a row, once per name.
    void ReportUnknownView(const std::string& viewName);
    // Hands a processed request's banner or timer to "Global".
    void SendBanner(const std::string& text);
    void SendTimer(uint32_t value);
    void QueueOverlayRequest(const UIOverlayRequest& request);
    SceneInfo* FindScene(const std::string& fileName);

    UIGameSeams mSeams;
    const UIViewTable* mViewTable;
    std::set<std::string> mReportedUnknownViews;
    std::vector<std::unique_ptr<UIHandler>> mHandlerStack;
    std::vector<std::string> mScheduledViews;
    int32_t mRemoveCount = 0;
    bool mReinitAfterRemoval = false;
    std::string mUnspoolTarget;
    bool mUnspoolIdle = true;
    bool mUnspoolOverride = true;
    bool mUnspoolAutoInit = false;
    bool mUnspoolAutoInitSet = false;
    bool mScenesReleased = false;
    bool mKickedFromLobby = false;
    bool mLeftLobby = false;
    bool mPatchNotesChecked = false;
    std::deque<DeferredMessage> mDeferred;
    // The messages being delivered this frame.
    std::deque<DeferredMessage> mDelivering;

    uint32_t mViewLoadWidth = 0;
    uint32_t mViewLoadHeight = 0;
    std::unique_ptr<Dodov::System> mSystem;
    std::unique_ptr<DodovRenderer> mRenderer;
    std::unique_ptr<DodovSoundSystem> mSoundSystem;
    std::unique_ptr<DodovFileSystem> mFileSystem;
    std::unique_ptr<MorvanePlugin> mPlugin;
    std::vector<std::weak_ptr<const UIDrawCallback>> mDrawCallbacks;
    std::string mNextScene;
    std::string mNextView;
    std::string mPendingCutscene;
    std::vector<SceneInfo> mSceneList;

    std::deque<UIOverlayRequest> mBannerQueue;
    UIOverlayRequest mBannerState;
    UIOverlayRequest mTimerState;
    UIOverlayRequest mLastRequest;
    bool mBannerShown = false;
    bool mTimerShown = false;
    bool mBannerDrawGlobalOnly = false;
    bool mTimerDrawGlobalOnly = false;
    int32_t mBannerCounter = 0;
};
