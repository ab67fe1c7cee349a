#pragma once
// The online searching screen (view "Online_RankedSearch" of "Main.gbs"), shown behind the loader
// pop-up while match-making runs. It takes no input; once its view has finished appearing it
// starts the online manager's task for its type: a ranked search, creating or searching an
// unranked room, or joining the room of an invitation. When the match it found reaches character
// select the screen takes its view down (it stays on the stack, inactive, like the confirm dialog
// under it). Main thread only.

#include <cstdint>

#include "ui/views/manager/UIHandler.h"

class MenuQueries;
class OnlineScreenPorts;
class OptionsContainer;

class UISearchRankedHandler final : public UIHandler {
public:
    enum TaskType : int32_t {
        SEARCH_TASK_RANKED = 0,
        SEARCH_TASK_CREATE_ROOM = 1,
        SEARCH_TASK_SEARCH_ROOMS = 2,
        SEARCH_TASK_JOIN_INVITE = 3,
    };

    // `online`: the manager the task starts on; `menus`: the scene state that ends the search.
    UISearchRankedHandler(const UIScreenContext& context, Dodov::View* view, int32_t task,
                          OnlineScreenPorts& online, MenuQueries& menus);

    void OnAnimationEnded(void* sender, uint32_t animationId) override;
    void UpdatePassive(ZInput* input) override;
    void Init() override;
    void Deinit() override;

    // The options each task hands over (empty for the ranked and invitation tasks).
    static OptionsContainer TaskOptions(int32_t task);
    // Starts the task on `online`.
    static void StartTask(int32_t task, OnlineScreenPorts& online);

private:
    OnlineScreenPorts& mOnline;
    MenuQueries& mMenus;
    void OnSceneReady(Dodov::Scene& scene, Dodov::View& view) override;

    int32_t mTask;
    // The task was started; it starts once in the screen's life.
    bool mTaskStarted = false;
    Dodov::Scene* mUIScene = nullptr;
};
