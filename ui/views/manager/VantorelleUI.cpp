/*
 * Keeps the stack of screen handlers, bottom to top, and carries out requests to open, close or
 * unwind screens. Rows of the view table make the handlers, Push puts them on the stack and
 * DestroyAt takes them off. Removal by count is only recorded at first: TopViewUpdate gives a
 * whole pass to pending removals, released scenes and scheduled views before it updates screens
 * again. Unwinding to a named screen is shared by CheckUnspool and PopForRemoval through the
 * target, idle and override fields. Calls into a handler can change the stack, so loops that make
 * them go by index.
 */
#include "ui/views/manager/VantorelleUI.h"

#include "system/LogManager.h"
#include "system/ZOutput.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/UIViewTable.h"

namespace {

const char* const MainMenuName = "MainMenu_New";

}  // namespace

// A handler answers to two names, its view's and its own. A null view name is skipped because
// comparing a string with a null pointer is undefined, and an empty handler name matches nothing,
// not even an empty request.
bool VantorelleUI::Matches(const UIHandler& handler, const std::string& name) {
    const Dodov::View* view = handler.GetView();
    if (view != nullptr && view->GetName() != nullptr && name == view->GetName()) {
        return true;
    }
    return !handler.GetName().empty() && handler.GetName() == name;
}

UIHandler* VantorelleUI::GetHandler(size_t index) const {
    return index < mHandlerStack.size() ? mHandlerStack[index].get() : nullptr;
}

void VantorelleUI::DestroyAt(size_t index) {
    if (index >= mHandlerStack.size()) {
        return;
    }
    UIHandler* handler = mHandlerStack[index].get();
    // Deinit runs while the handler is still on the stack, so lookups made from it still find the
    // handler.
    handler->Deinit();
    // Deinit may have changed the stack: erase the handler wherever it is now.
    for (size_t i = mHandlerStack.size(); i-- > 0;) {
        if (mHandlerStack[i].get() == handler) {
            // Ownership is taken out before the erase, so the destructor runs when the stack no
            // longer holds the handler and its indices are consistent again.
            std::unique_ptr<UIHandler> owned = std::move(mHandlerStack[i]);
            mHandlerStack.erase(mHandlerStack.begin() + static_cast<std::ptrdiff_t>(i));
            owned.reset();
            return;
        }
    }
}

void VantorelleUI::Push(std::unique_ptr<UIHandler> handler, bool initBeforePush) {
    if (handler == nullptr) {
        return;
    }
    // With this order the handler is not on the stack during its own Init, so a lookup by name
    // finds only the screens below it.
    if (initBeforePush) {
        handler->Init();
        mHandlerStack.push_back(std::move(handler));
        return;
    }
    // The raw pointer is kept because Init may push further screens, after which the top would be
    // another handler.
    UIHandler* pushed = handler.get();
    mHandlerStack.push_back(std::move(handler));
    pushed->Init();
}

Dodov::View* VantorelleUI::LastSceneView(const std::string& viewName) const {
    if (mSceneList.empty()) {
        return nullptr;
    }
    return UIHandler::GetViewByName(viewName, mSceneList.back().scene);
}

// False only when the row needs a loaded view and the last scene has none of that name; a row that
// needs none succeeds with a null view.
bool VantorelleUI::ViewForRow(bool needsView, const std::string& viewName,
                              Dodov::View** view) const {
    *view = needsView ? LastSceneView(viewName) : nullptr;
    return !needsView || *view != nullptr;
}

void VantorelleUI::ReportUnknownView(const std::string& viewName) {
    // The insert succeeds only the first time a name is seen, so a caller that retries every frame
    // logs one line.
    if (mReportedUnknownViews.insert(viewName).second) {
        gLogManager.Log("VantorelleUI::AddView: no screen is registered for view \"%s\"",
                        viewName.c_str());
    }
}

void VantorelleUI::AddView(std::string viewName) {
    const UIViewTable::Row* row = mViewTable != nullptr ? mViewTable->Find(viewName) : nullptr;
    if (row == nullptr || !row->create) {
        ReportUnknownView(viewName);
        return;
    }
    Dodov::View* view = nullptr;
    if (ViewForRow(row->needsView, viewName, &view)) {
        Push(row->create(ScreenContext(), view), row->initBeforePush);
    }
}

// Serves the move list alone: another name is dropped without a log line. The row's needsView is
// not consulted here, and the factory gets a null view.
void VantorelleUI::AddView(const std::string& viewName, const std::string& listName, bool flag) {
    if (viewName != "Movelist") {
        return;
    }
    const UIViewTable::ParamRow* row =
        mViewTable != nullptr ? mViewTable->FindParameterised(viewName) : nullptr;
    if (row == nullptr || !row->create) {
        ReportUnknownView(viewName);
        return;
    }
    // The factory receives the address of a parameter of this call, so a handler must copy the
    // flag and not keep the pointer.
    Push(row->create(ScreenContext(), nullptr, listName, &flag), row->initBeforePush);
}

void VantorelleUI::AddView(const std::string& viewName, const std::string& parameter) {
    const UIViewTable::ParamRow* row =
        mViewTable != nullptr ? mViewTable->FindParameterised(viewName) : nullptr;
    if (row == nullptr || !row->create) {
        ReportUnknownView(viewName);
        return;
    }
    Dodov::View* view = nullptr;
    if (ViewForRow(row->needsView, viewName, &view)) {
        Push(row->create(ScreenContext(), view, parameter, nullptr), row->initBeforePush);
    }
}

// One dialog at a time: a second request is logged and dropped, not queued. The row's
// initBeforePush is not used, so the dialog is on the stack when its Init runs.
void VantorelleUI::AddDialog(const std::string& menuFile, bool lineDialog) {
    if (IsHandlerInStack("Dialog")) {
        gLogManager.Log("TRIED TO ADD DIALOG WHILE DIALOG WAS UP: %s\n", menuFile.c_str());
        return;
    }
    const UIViewTable::ParamRow* row =
        mViewTable != nullptr ? mViewTable->FindParameterised("Dialog") : nullptr;
    if (row == nullptr || !row->create) {
        ReportUnknownView("Dialog");
        return;
    }
    Push(row->create(ScreenContext(), nullptr, menuFile, &lineDialog), false);
}

// Searches from the bottom, so with two matching handlers the lower one is returned, while
// NumHandlersFromTopToTarget counts down to the upper one.
UIHandler* VantorelleUI::GetActiveView(const std::string& name) const {
    for (const std::unique_ptr<UIHandler>& handler : mHandlerStack) {
        if (Matches(*handler, name)) {
            return handler.get();
        }
    }
    return nullptr;
}

bool VantorelleUI::IsHandlerInStack(const std::string& name) const {
    return GetActiveView(name) != nullptr;
}

// Counts the handlers above the target: with A, B, C from bottom to top, C gives 0, A gives 2 and
// an absent name gives -1.
int VantorelleUI::NumHandlersFromTopToTarget(const std::string& name) const {
    if (!IsHandlerInStack(name)) {
        return -1;
    }
    int count = 0;
    // The same match as the presence test above: a handler found by its view's name counts too.
    for (size_t i = mHandlerStack.size(); i-- > 0;) {
        if (Matches(*mHandlerStack[i], name)) {
            return count;
        }
        ++count;
    }
    return -1;
}

std::string VantorelleUI::GetAllUIHandlerNames() const {
    std::string names;
    for (const std::unique_ptr<UIHandler>& handler : mHandlerStack) {
        names += handler->GetName();
        names += ' ';
    }
    return names;
}

// Takes off the lowest match only, at once, and does nothing while no UI scene is loaded.
void VantorelleUI::RemoveView(const std::string& name) {
    if (mSceneList.empty()) {
        return;
    }
    for (size_t i = 0; i < mHandlerStack.size(); ++i) {
        if (Matches(*mHandlerStack[i], name)) {
            DestroyAt(i);
            return;
        }
    }
}

void VantorelleUI::RemoveUIHandler(const UIHandler* handler) {
    for (size_t i = mHandlerStack.size(); i-- > 0;) {
        // The size is tested again because a Deinit inside DestroyAt may have removed more than
        // one handler. The wanted pointer is only compared, never dereferenced.
        if (i < mHandlerStack.size() && mHandlerStack[i].get() == handler) {
            DestroyAt(i);
        }
    }
}

// Handlers go in stack order from the top down, whatever their order in the list.
void VantorelleUI::RemoveUIHandlers(const std::vector<UIHandler*>& handlers) {
    for (size_t i = mHandlerStack.size(); i-- > 0;) {
        if (i >= mHandlerStack.size()) {
            continue;
        }
        for (const UIHandler* wanted : handlers) {
            if (mHandlerStack[i].get() == wanted) {
                DestroyAt(i);
                break;
            }
        }
    }
}

void VantorelleUI::DeinitViews() {
    // The size is read anew each round, so a screen pushed by a Deinit is destroyed too.
    while (!mHandlerStack.empty()) {
        DestroyAt(mHandlerStack.size() - 1);
    }
}

void VantorelleUI::InitTopView() {
    if (!mHandlerStack.empty()) {
        mHandlerStack.back()->Init();
    }
}

void VantorelleUI::ScheduleRemoveView(int count, bool reinit) {
    // Counts add up, but the last call decides about the Init: 1 with true and then 2 with false
    // removes three screens and initialises none again.
    mRemoveCount += count;
    mReinitAfterRemoval = reinit;
}

void VantorelleUI::SetUnspoolMainMenu() {
    mUnspoolTarget = MainMenuName;
}

void VantorelleUI::SetUnspoolAutoInit(bool flag) {
    mUnspoolAutoInitSet = true;
    mUnspoolAutoInit = flag;
}

// Pops screens until the target is on top and reports whether any was popped; lastRemoved ends as
// the name of the last one. The target is taken by value because callers pass mUnspoolTarget,
// which is cleared here. The request's fields are reset even when the target is not on the stack.
bool VantorelleUI::DoUnspool(std::string target, std::string* lastRemoved) {
    bool popped = false;
    if (IsHandlerInStack(target)) {
        while (!mHandlerStack.empty()) {
            UIHandler* top = mHandlerStack.back().get();
            if (top->GetName() == target) {
                if (mUnspoolAutoInit || mUnspoolAutoInitSet) {
                    top->Init();
                }
                mUnspoolAutoInitSet = false;
                break;
            }
            if (lastRemoved != nullptr) {
                *lastRemoved = top->GetName();
            }
            DestroyAt(mHandlerStack.size() - 1);
            popped = true;
        }
    }
    mReinitAfterRemoval = false;
    mUnspoolTarget.clear();
    mUnspoolOverride = false;
    mUnspoolAutoInit = true;
    return popped;
}

// Starts an unwind once per request. Idle means that none is in progress; an invite or a target
// ends it, and it returns only after a pass that finds neither. That same pass sets the override
// again, which PopForRemoval needs.
void VantorelleUI::CheckUnspool() {
    MenuQueries& scene = mSeams.Menus();
    const bool invite = scene.HasInvite();
    const bool present = invite || !mUnspoolTarget.empty();
    if (!mUnspoolIdle) {
        if (!present) {
            mUnspoolIdle = true;
            mUnspoolOverride = true;
        }
        return;
    }
    if (!present) {
        return;
    }
    mUnspoolIdle = false;
    mUnspoolAutoInit = true;
    // An invite replaces whatever target was set, since it is taken up from the main menu.
    if (invite) {
        mUnspoolTarget = MainMenuName;
    }
    switch (scene.SceneState()) {
        case UISceneQueries::SCENE_LOADING_FIGHT:
        case UISceneQueries::SCENE_FIGHT:
        case UISceneQueries::SCENE_BETWEEN_ROUNDS:
        case UISceneQueries::SCENE_QUICK_RESTART:
        case UISceneQueries::SCENE_STORY_FIGHT_END:
        case UISceneQueries::SCENE_ARCADE_FIGHT_END:
        case UISceneQueries::SCENE_TRAINING_FIGHT_END:
        case UISceneQueries::SCENE_ONLINE_FIGHT_END:
        // The target stays set while the override is off, so PopForRemoval does not unwind to it
        // yet.
        case UISceneQueries::SCENE_EXIT_TO_MM:
            // Held until the scene's exit-to-menu update sets the override.
            mUnspoolOverride = false;
            return;
        case UISceneQueries::SCENE_SPLASH:
            mUnspoolTarget.clear();
            mUnspoolOverride = false;
            return;
        case UISceneQueries::SCENE_MAIN_MENU: {
            const int fightType = scene.FightType();
            if (fightType == UISceneQueries::FIGHT_TYPE_NONE) {
                mUnspoolAutoInit = false;
            } else if (fightType == 11) {
                mRemoveCount -= 1;
                mReinitAfterRemoval = false;
                mUnspoolAutoInit = false;
            } else if (fightType == UISceneQueries::FIGHT_TYPE_ONLINE ||
                       fightType == UISceneQueries::FIGHT_TYPE_SCOREBOARD) {
                // Returns without unwinding; the target stays set for PopForRemoval.
                scene.SetShutdownRequest(true, -1, true);
                return;
            }
            break;
        }
        case UISceneQueries::SCENE_CHAR_SELECT:
            if (scene.IsOnlineFight()) {
                scene.SetShutdownRequest(true, 1, !invite);
                return;
            }
            break;
        default:
            break;
    }
    if (IsHandlerInStack(mUnspoolTarget)) {
        std::string lastRemoved;
        // The message points at the local string, which is enough because message data need only
        // live during the call. Nothing is sent when the target was already on top.
        if (DoUnspool(mUnspoolTarget, &lastRemoved) && !mHandlerStack.empty()) {
            SendTop(MakeUIMessage<UIMSG_RETURNED_TO_VIEW>(lastRemoved));
        }
    }
}

void VantorelleUI::CheckForHandlerRemoval() {
    // Reset before the pops, so a flag raised while screens are being destroyed is not wiped here.
    // Views are added last, so rows that need a loaded view search the scene list as it stands
    // after the unloading.
    mScenesReleased = false;
    PopForRemoval();
    UnloadReleasedScenes();
    while (!mScheduledViews.empty()) {
        const std::string name = mScheduledViews.back();
        AddView(name);
        mScheduledViews.pop_back();
    }
}

// Pops mRemoveCount screens, then unwinds to the target if one is due. With A, B, C on the stack
// and a count of 2, C goes and the count drops to 1, B goes and the count is cleared, then A gets
// Init if asked for and the message naming B.
void VantorelleUI::PopForRemoval() {
    std::string lastRemoved;
    bool unspooling = false;
    if (!mUnspoolIdle && mUnspoolOverride) {
        if (mSeams.Menus().HasInvite()) {
            mUnspoolTarget = MainMenuName;
        }
        if (mHandlerStack.empty()) {
            return;
        }
        if (IsHandlerInStack(mUnspoolTarget)) {
            if (mRemoveCount <= 0) {
                DoUnspool(mUnspoolTarget, &lastRemoved);
                return;
            }
            // Both are pending: the counted pops run first and DoUnspool covers the rest,
            // including the target's Init, which is why the loop below skips its own.
            unspooling = true;
        }
    }
    if (mHandlerStack.empty() || mRemoveCount <= 0) {
        return;
    }
    // Stays false when the stack runs empty, as no screen is left to receive the message.
    bool returned = false;
    for (;;) {
        lastRemoved = mHandlerStack.back()->GetName();
        DestroyAt(mHandlerStack.size() - 1);
        if (mHandlerStack.empty()) {
            // Nothing is left to pop: a count still pending would take the next screens pushed.
            mRemoveCount = 0;
            break;
        }
        // Read after the destroy, so removals scheduled by that screen's Deinit are carried out in
        // this same loop.
        if (mRemoveCount == 1) {
            // Cleared first: the screen initialised again may ask for its own removal, which
            // the next pass carries out.
            mRemoveCount = 0;
            if (mReinitAfterRemoval && !unspooling) {
                mReinitAfterRemoval = false;
                mHandlerStack.back()->Init();
            }
            returned = true;
            break;
        }
        mRemoveCount -= 1;
        if (mRemoveCount <= 0) {
            returned = true;
            break;
        }
    }
    if (unspooling) {
        // If the counted pops already took the target away, this pops nothing and only resets the
        // request.
        DoUnspool(mUnspoolTarget, &lastRemoved);
        if (!mHandlerStack.empty()) {
            SendTop(MakeUIMessage<UIMSG_RETURNED_TO_VIEW>(lastRemoved));
        }
    } else if (returned) {
        SendTop(MakeUIMessage<UIMSG_RETURNED_TO_VIEW>(lastRemoved));
    }
}

void VantorelleUI::TopViewUpdate(ZInput* input) {
    // Removal work takes the whole pass: no screen is updated until the next one, when the stack
    // has settled.
    if (mRemoveCount > 0 || mScenesReleased || !mScheduledViews.empty()) {
        CheckForHandlerRemoval();
        return;
    }
    CheckUnspool();
    if (mHandlerStack.empty()) {
        return;
    }
    UIHandler* top = mHandlerStack.back().get();
    // Noted before the update, because the top may remove itself there and leave the pointer
    // dangling.
    const bool topIsGlobal = top->GetName() == "Global";
    top->Update(input);
    if (!topIsGlobal) {
        // The overlay is updated even when another screen covers it, but not a second time when it
        // is the top.
        if (UIHandler* global = GetActiveView("Global")) {
            global->Update(input);
        }
    }
    // Runs for the top as well; the size is read each round because a handler may push or remove
    // screens.
    for (size_t i = 0; i < mHandlerStack.size(); ++i) {
        mHandlerStack[i]->UpdatePassive(input);
    }
}

void VantorelleUI::Update(ZInput* input, bool run) {
    if (run) {
        TopViewUpdate(input);
    }
    // Deferred messages are delivered even when run is false and the screens stand still.
    DeliverDeferred();
    Update(run ? 1.0f : 0.0f);
}

void VantorelleUI::UpdatePassiveViews(ZInput* input) {
    for (size_t i = 0; i < mHandlerStack.size(); ++i) {
        mHandlerStack[i]->UpdatePassive(input);
    }
}

void VantorelleUI::TEMPBackFromOldMenu() {
    if (mHandlerStack.empty()) {
        ZOutputFunc(
            "TEMPBackFromOldMenu: the handler stack is empty, there is no menu to go back "
            "to\n");
        return;
    }
    UIHandler* top = mHandlerStack.back().get();
    const Dodov::View* view = top->GetView();
    // A string built from a null pointer is undefined, so a view without a name counts as an empty
    // one.
    const std::string viewName =
        view != nullptr && view->GetName() != nullptr ? view->GetName() : std::string();
    // The marker for no match, which relies on the scene states above being zero or greater.
    int state = -1;
    if (viewName == "AskOnline") {
        state = UISceneQueries::SCENE_CHECKING_ONLINE;
    } else if (viewName == "MainMenu_TabBar") {
        state = UISceneQueries::SCENE_MAIN_MENU;
    } else if (viewName == "StoryMode_TOC") {
        state = UISceneQueries::SCENE_STORY_MODE;
    }
    if (state < 0) {
        ZOutputFunc(
            "TEMPBackFromOldMenu: the top view \"%s\" is no menu to go back to; the "
            "scene state is unchanged\n",
            viewName.c_str());
        return;
    }
    // The state is set before Init, so the menu starts up again under its own scene state.
    mSeams.Menus().SetSceneState(state, true);
    top->Init();
}
