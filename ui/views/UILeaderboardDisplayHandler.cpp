/*
 * Shows one page of leaderboard rows in the labels of a view and turns pad input into moves of a
 * LeaderboardTable. Init or a scene-loaded message leads to DoInit, which binds the view once.
 * Update then sends the first request, reads the pads and hands new presses to the table, whose
 * answer leaves the screen, asks "Scoreboard" for another page or just moves the cursor. Rows come
 * back through PassMsg, which stores them in the table and redraws with Show.
 */
#include "ui/views/UILeaderboardDisplayHandler.h"

#include <string>

#include "include_Z/Character/ZInput.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/Sprite.h"
#include "ui/runtime/View.h"
#include "ui/views/LeaderboardTable.h"
#include "ui/views/UIMessageData.h"
#include "ui/views/UIScreenContext.h"
#include "ui/views/VantorelleUI.h"

namespace {
constexpr const char* kView = "LeaderboardDisplay";
constexpr const char* kScreen = "Scoreboard";
constexpr unsigned kRowColor = 0xFFFFFFFFu;
constexpr unsigned kOwnRowColor = 0xFFF0C040u;

// A control that is absent or is not a Label is skipped without notice. Raw text is for data such
// as player names; the other path hands SetText a key.
void SetLabel(Dodov::View* view, const std::string& name, const std::string& text, bool raw,
              unsigned color) {
    if (auto* label = dynamic_cast<Dodov::Label*>(view->GetControl(name.c_str()))) {
        raw ? label->SetRawText(text.c_str(), true) : label->SetText(text.c_str());
        label->SetColor(color);
    }
}
}  // namespace

struct UILeaderboardDisplayPrivate {
    LeaderboardTable table;
    Dodov::Scene* uiScene = nullptr;
    int vertical = 0;  // -1 up, 1 down, 0 neither (presses act on the change)
    // Set by the first Update with a bound view and not cleared by Deinit, so one handler sends
    // the first request once.
    bool asked = false;
};

UILeaderboardDisplayHandler::UILeaderboardDisplayHandler(const UIScreenContext& context,
                                                         Dodov::View* view)
    : UIHandler(context, view), mPrivate(std::make_shared<UILeaderboardDisplayPrivate>()) {}

UILeaderboardDisplayHandler::~UILeaderboardDisplayHandler() = default;

void UILeaderboardDisplayHandler::Init() {
    Dodov::Scene* scene = nullptr;
    // If no scene comes back here, DoInit runs later, when PassMsg gets UIMSG_SCENE_LOADED.
    if (Context().UI().AddScene(kSceneFile, &scene) && scene != nullptr) {
        DoInit(scene);
    }
}

void UILeaderboardDisplayHandler::DoInit(Dodov::Scene* scene) {
    Dodov::View* view = UIHandler::GetViewByName(kView, scene);
    if (view == nullptr || mInitialised) {
        return;
    }
    mPrivate->uiScene = scene;
    mView = view;
    UIHandler::Init();
    scene->ActivateView(kView);
    mView->mDrawPass = 1;
    Show();
}

void UILeaderboardDisplayHandler::Show() {
    if (mView == nullptr) {
        return;
    }
    const LeaderboardTable& table = mPrivate->table;
    SetLabel(mView, "FilterTXT", table.FilterKey(), false, kOwnRowColor);
    const auto& rows = table.Rows().entries;
    for (int i = 0; i < LeaderboardTable::kPageRows; ++i) {
        const std::string n = std::to_string(i + 1);
        const bool has = i < static_cast<int>(rows.size());
        // The && binds tighter than ?:, and has is tested first, so a short page is not read past
        // its end.
        const unsigned color = has && rows[i].isLocalUser ? kOwnRowColor : kRowColor;
        // One arm is a stored vector and the other a temporary, so the result is a copy, which the
        // reference keeps alive to the end of the loop body.
        const auto& columns = has ? rows[i].columns : std::vector<std::string>();
        SetLabel(mView, "Rank" + n, columns.size() > 0 ? columns[0] : "", true, color);
        SetLabel(mView, "Player" + n, has ? rows[i].name : "", true, color);
        SetLabel(mView, "Wins" + n, columns.size() > 1 ? columns[1] : "", true, color);
    }
    if (auto* selector = dynamic_cast<Dodov::Sprite*>(mView->GetControl("Selector"))) {
        // Row 0 puts the cursor at y 148 and row 3 at 148 + 40 * 3 = 268.
        const float y = 148.0f + 40.0f * static_cast<float>(table.Selected());
        selector->SetPosition({236.0f, y});
        selector->SetColor(rows.empty() ? 0x00F0C040u : 0xFF806020u);
    }
}

void UILeaderboardDisplayHandler::Update(ZInput* input) {
    if (!mInitialised || mView == nullptr) {
        return;
    }
    VantorelleUI& ui = Context().UI();
    if (!mPrivate->asked) {
        mPrivate->asked = true;
        ui.SendMsgToView(kScreen,
                         MakeUIMessage<UIMSG_SCOREBOARDREQUEST>(LeaderboardTable::FirstRequest()),
                         true);
    }
    ui.SendMsgToView(kScreen, MakeUIMessage<UIMSG_SCOREBOARD_UPDATE>(), true);
    // Tests mInitialised again because handling the messages above may have ended in Deinit.
    if (input == nullptr || !mInitialised) {
        return;
    }
    LeaderboardTable::Buttons buttons;
    int vertical = 0;
    // The array must hold two pads. A later pad with a vertical direction wins: pad 0 at 2 gives
    // 1, then pad 1 at 6 gives -1; a pad without one leaves the value as it was.
    for (int pad = 0; pad < 2; ++pad) {
        const int dir = input[pad].GetDir();
        vertical = dir >= 5 && dir <= 7 ? -1 : (dir >= 1 && dir <= 3 ? 1 : vertical);
        buttons.start |= input[pad].GetButton(ZInput::kStart) == ZInput::kPressed;
        buttons.back |= input[pad].GetButton(ZInput::kSelect) == ZInput::kPressed ||
                        input[pad].GetButton(ZInput::kFwd) == ZInput::kPressed;
    }
    // A held direction counts once: Up gives true while the stored value is 0 or 1, and false on
    // the next frame, when it is -1.
    buttons.up = vertical == -1 && mPrivate->vertical != -1;
    buttons.down = vertical == 1 && mPrivate->vertical != 1;
    mPrivate->vertical = vertical;
    const LeaderboardTable::Answer answer = mPrivate->table.Press(buttons);
    // Leaving wins over a request in the same answer, and Show is skipped because the message may
    // already have closed the screen.
    if (answer.exit) {
        ui.SendMsgToView(kScreen, MakeUIMessage<UIMSG_COMMAND>(std::string("exit")), true);
        return;
    }
    if (answer.request) {
        ui.SendMsgToView(kScreen, MakeUIMessage<UIMSG_SCOREBOARDREQUEST>(*answer.request), true);
    }
    Show();
}

void UILeaderboardDisplayHandler::PassMsg(UIMessage message) {
    if (message.id == UIMSG_SCENE_LOADED && message.data != nullptr) {
        DoInit(const_cast<Dodov::Scene*>(UIMessageData<Dodov::Scene>(message)));
    } else if (message.id == UIMSG_LEADERBOARD_ENTRIES) {
        if (const UIListEntries* rows = UIMessageData<UIListEntries>(message)) {
            // Rows that arrive before the view are kept: Show returns early then, and DoInit draws
            // them later.
            mPrivate->table.SetRows(*rows);
            Show();
        }
    }
}

void UILeaderboardDisplayHandler::Deinit() {
    if (!mInitialised) {
        return;
    }
    UIHandler::Deinit();
    if (mPrivate->uiScene != nullptr) {
        mPrivate->uiScene->DeactivateView(kView);
    }
    mView = nullptr;
    Context().UI().ReleaseScene(kSceneFile);
}
