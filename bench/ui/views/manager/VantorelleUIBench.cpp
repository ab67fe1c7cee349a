// The UI manager's own share of a UI frame: the top-view update, the overlay's update, every
// handler's passive update, one deferred message and one overlay request, over a stack of twelve
// screens and no UI scene. Set against the bare virtual calls of the same handler updates.

#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "ui/views/manager/UIHandler.h"
#include "ui/views/manager/UIViewTable.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

constexpr int kScreens = 12;

class Screen final : public UIHandler {
public:
    // The benchmark's screens never reach the game.
    explicit Screen(const std::string& name) : UIHandler(UIScreenContext(nullptr), nullptr) {
        mName = name;
    }
    void Update(ZInput*) override { benchmark::DoNotOptimize(++mUpdates); }
    void UpdatePassive(ZInput*) override { benchmark::DoNotOptimize(++mUpdates); }
    void PassMsg(UIMessage message) override { benchmark::DoNotOptimize(message.data); }

private:
    int mUpdates = 0;
};

std::string ScreenName(int i) {
    return i == 0 ? "Global" : "Screen" + std::to_string(i);
}

void BM_HandlerCallsBaseline(benchmark::State& state) {
    std::vector<std::unique_ptr<UIHandler>> screens;
    for (int i = 0; i < kScreens; ++i) {
        screens.push_back(std::make_unique<Screen>(ScreenName(i)));
    }
    for (auto _ : state) {
        screens.back()->Update(nullptr);
        screens.front()->Update(nullptr);
        for (const std::unique_ptr<UIHandler>& screen : screens) {
            screen->UpdatePassive(nullptr);
        }
    }
}

void BM_ManagerFrame(benchmark::State& state) {
    UIViewTable table;
    for (int i = 0; i < kScreens; ++i) {
        const std::string name = ScreenName(i);
        table.Register(name, UIViewTable::Row{[name](const UIScreenContext&, Dodov::View*) {
                                                  return std::make_unique<Screen>(name);
                                              },
                                              false, false});
    }
    VantorelleUI ui;
    ui.SetViewTable(&table);
    for (int i = 0; i < kScreens; ++i) {
        ui.AddView(ScreenName(i));
    }
    const UILobbyUpdate update{1, 0};
    for (auto _ : state) {
        ui.DeferredMsgToView<UIMSG_LOBBY_UPDATE>("Screen3", update, true);
        ui.ShowStayBanner("WAITING_FOR_OPPONENT", false, true);
        ui.Update(nullptr, true);
    }
    ui.DeinitViews();
}

BENCHMARK(BM_HandlerCallsBaseline);
BENCHMARK(BM_ManagerFrame);

}  // namespace
