/*
 * Runs the story, tutorial and trial tables of contents: it loads their nodes, lays them over a
 * fixed pool of view cells and turns presses into cursor moves or a started node. Init requests
 * the scene, OnSceneReady binds it, and OnAnimationEnded lets Update work, though a run that goes
 * on needs no animation. The first working Update builds the grid, sets the cursor and calls
 * Place; later ones hand the input to Step. The layout owns columns and cursor, the story helper
 * owns node status, and timeline name plus position links the two. StartNode finishes by calling
 * Deinit, which drops the view.
 */
#include "ui/views/UITocHandlerBase.h"

#include <vector>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Modes/StoryModeHelper.h"
#include "include_Z/Modes/StoryProgress.h"
#include "system/InputManager.h"
#include "system/ShellSceneHooks.h"
#include "system/ShellSystemHooks.h"
#include "system/ZOutput.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/Sprite.h"
#include "ui/runtime/View.h"
#include "ui/views/ScreenShell.h"
#include "ui/views/ViewAnimations.h"
#include "ui/views/manager/MenuQueries.h"
#include "ui/views/manager/PlatformQueries.h"
#include "ui/views/manager/TocQueries.h"
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/UIScreenContext.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

constexpr const char* kSceneFile = "Main.gbs";
// Upper bound for the cell names built below, Node00 to Node47. Nodes past it stay in the layout
// and can still take the cursor, but no cell is coloured or moved for them.
constexpr int kNodeCells = 48;
constexpr int kIconCells = 8;
constexpr unsigned kCompletedColour = 0xFF30A050u;
constexpr unsigned kUnlockedColour = 0xFFC08030u;
constexpr const char* kTutorialsMusic = "temp/music/qz02_dnb_loop";
constexpr const char* kTrialsMusic = "temp/music/qz06_dnb_loop";
constexpr const char* kTutorialsHost = "Textures/Tutorials/esmerine01.png";
constexpr const char* kTrialsHost = "Textures/Tutorials/esmerine07.png";
constexpr const char* kTutorialsHeader = "Textures/Tutorials/tutorials_header01.png";
constexpr const char* kTrialsHeader = "Textures/Tutorials/trials_header01.png";
constexpr int kTrialsAchievement = 19;
// Pixels; the size of a training node's picture.
constexpr float kTrainingHighlightSize = 64.0f;
// The training highlight lies under its node, so a frame this much wider on each side shows it.
constexpr float kTrainingFrameInset = 6.0f;
constexpr int kReturnKey = 13;
constexpr int kEscapeKey = 27;

// A dynamic_cast of a null pointer gives null, so a control that is absent and one that is not a
// sprite look the same to the caller, which has to test the result.
Dodov::Sprite* Cell(Dodov::View* view, const std::string& name) {
    return dynamic_cast<Dodov::Sprite*>(view->GetControl(name.c_str()));
}

// Pads to two digits to match the view's control names: 7 gives "Node07", 12 gives "Node12".
std::string NodeCell(int index) {
    return std::string("Node") + (index < 10 ? "0" : "") + std::to_string(index);
}

// The story table's picture over a node cell, inside its status-coloured frame.
std::string NodeIconCell(int index) {
    return std::string("NodeIcon") + (index < 10 ? "0" : "") + std::to_string(index);
}
// Pixels added to a story cell's x and y to place its picture, so the cell's status colour shows
// around it.
constexpr float kIconInset = 8.0f;

// Accepts null so that Place can pass GetControl results straight in; a view lacking one of the
// controls just skips that move.
void Move(Dodov::Control* control, float x, float y) {
    if (control != nullptr) {
        control->SetPosition(VectorMath::Vector2{x, y});
    }
}

void SetPicture(Dodov::View* view, const char* name, const char* texture) {
    if (auto* sprite = dynamic_cast<Dodov::Sprite*>(view->GetControl(name))) {
        sprite->SetTexture(texture, 0, 0);
    }
}

// A sprite showing the scene's picture `texture`; a picture the scene does not declare leaves the
// sprite hidden rather than a blank square.
void ShowPicture(Dodov::View* view, const std::string& name, const std::string& texture) {
    auto* sprite = dynamic_cast<Dodov::Sprite*>(view->GetControl(name.c_str()));
    if (sprite == nullptr || view->GetScene() == nullptr) {
        return;
    }
    // 0xFFFFFFFF is the scene's answer for a texture it does not know. The lookup comes first
    // because the sprite's old texture stays in place when the new one is not declared.
    const bool declared =
        !texture.empty() && view->GetScene()->GetTextureID(texture.c_str()) != 0xFFFFFFFFu;
    if (declared) {
        sprite->SetTexture(texture.c_str(), 0, 0);
    }
    // Both colours are needed: sprites are reused as the cursor moves, so one hidden with colour 0
    // for a node without a picture must return to full white for the next node that has one.
    sprite->SetColor(declared ? 0xFFFFFFFFu : 0u);
}

// The story node's picture on its cell: its own picture for its status when the node names one,
// else the icon of its story's fighter.
std::string NodeIcon(const StoryModeHelper::storyNode& node,
                     const StoryModeHelper::CharacterTimeline& timeline, bool completed) {
    const std::string& own = completed ? node.nodeCompletedImg : node.nodeUnlockedImg;
    if (!own.empty()) {
        return own;
    }
    // An icon named "abc" becomes "Textures/charselect/abc.png". With no icon the result stays
    // empty, which ShowPicture treats as hidden; adding the folder and suffix anyway would make a
    // path that looks valid.
    return timeline.icon.empty() ? std::string() : "Textures/charselect/" + timeline.icon + ".png";
}

void SetLabel(Dodov::View* view, const char* name, const std::string& key) {
    if (auto* label = dynamic_cast<Dodov::Label*>(view->GetControl(name))) {
        label->SetText(key.c_str());
    }
}

}  // namespace

UITocHandlerBase::UITocHandlerBase(const UIScreenContext& context, Dodov::View* view,
                                   TocLayout::Kind kind, bool trials, ScreenShell& shell,
                                   MenuQueries& menus, TocQueries& tocs, PlatformQueries& platform)
    : UIHandler(context, view),
      mShell(shell),
      mMenus(menus),
      mTocs(tocs),
      mPlatform(platform),
      mKind(kind),
      mTrials(trials),
      mLayout(kind) {
    // The three tables get distinct handler names, but only two views exist: trials and tutorials
    // share one, so ViewName, not mName, must be used to load and activate the view.
    mName = kind == TocLayout::Kind::Story ? "StoryMode_TOC"
            : trials                       ? "TrainingMode_TOC_Trials"
                                           : "TrainingMode_TOC_New";
}

UITocHandlerBase::~UITocHandlerBase() = default;

void UITocHandlerBase::Init() {
    // Re-entered as the game unwinds to the main menu (a fight's end chose it): not shown, and
    // it leaves at once.
    if (mMenus.SceneState() == MenuQueries::SCENE_EXIT_TO_MM) {
        // mReleased is left as it is on this path. It is true on a new object and after Deinit, so
        // a Deinit that follows returns at once, which fits because no scene was requested here.
        mUpdateDisabled = true;
        Context().UI().ScheduleRemoveView(1, true);
        if (!Context().UI().IsUnspoolIdle()) {
            Context().UI().SetUnspoolOverride(true);
        }
        return;
    }
    // Must be cleared before the scene is loaded; otherwise Deinit would return early and leave
    // the view active and the scene unreleased.
    mReleased = false;
    // Makes the next working Update read the table again and choose the cursor anew, so status
    // changes from the node just played show up when the same handler is opened again.
    mTimelinesDrawn = false;
    mUpdateDisabled = true;
    mDirectionHeld = true;
    const std::shared_ptr<StoryModeHelper> helper = mTocs.StoryHelper();
    // A snapshot for this opening. Update clears the helper's own flag once it acts on it, while
    // OnSceneReady, OnAnimationEnded and BuildGrid need the answer to stay the same throughout.
    mContinueMode = helper != nullptr && helper->IsContinuing();
    LoadScene(kSceneFile, ViewName());
}

const char* UITocHandlerBase::ViewName() const {
    return mKind == TocLayout::Kind::Story ? "StoryMode_TOC" : "TrainingMode_TOC_New";
}

void UITocHandlerBase::OnSceneReady(Dodov::Scene& scene, Dodov::View& view) {
    // The binding and the music switch below happen once; a further call while the handler is
    // already initialised changes nothing.
    if (mInitialised) {
        return;
    }
    const char* viewName = ViewName();
    mScene = &scene;
    mView = &view;
    UIHandler::Init();
    mScene->ActivateView(viewName);
    mView->mDrawPass = 1;
    // A run that goes on starts its node at once, unseen.
    mUpdateDisabled = !mContinueMode;
    mLayout.SetContinueMode(mContinueMode);
    // The training menu's music, from its start unless it is already the music loaded (a lesson
    // in between unloads it with its stage).
    if (mKind == TocLayout::Kind::Training && !mContinueMode) {
        const char* music = mTrials ? kTrialsMusic : kTutorialsMusic;
        ViewAnimations::SwitchMusic(music, music, "TRAININGTOC");
    }
}

void UITocHandlerBase::OnAnimationEnded(void*, uint32_t id) {
    // Only the end of the activation animation opens the screen for input; the ends of other
    // animations, including the one played below, are ignored. The view is null once Deinit has
    // run, so a late callback is dropped too.
    if (id != ViewAnimations::kActivated || mView == nullptr) {
        return;
    }
    mUpdateDisabled = false;
    // Treats a direction as already held, so a stick still pushed from the screen before must
    // return to neutral before it moves the cursor.
    mDirectionHeld = true;
    mMenus.SetSceneState(mKind == TocLayout::Kind::Story ? MenuQueries::SCENE_STORY_MODE
                                                         : MenuQueries::SCENE_TRAINING_MODE,
                         true);
    // The shared training view has to be given its host and header on each activation, since it
    // may serve either table.
    if (mKind == TocLayout::Kind::Training) {
        SetPicture(mView, "MsEsmerine", mTrials ? kTrialsHost : kTutorialsHost);
        SetPicture(mView, "Header", mTrials ? kTrialsHeader : kTutorialsHeader);
    }
    if (!mContinueMode) {
        ViewAnimations::Play(mView, mKind == TocLayout::Kind::Story ? "DoPreview" : "Intro");
    }
}

// Fills the layout and paints the cells, but moves nothing: positions and the cursor come from
// Place and Update. The order matters: load the table, bring in saved progress, recompute the
// unlocks, and only then ask for the nodes to show.
void UITocHandlerBase::BuildGrid(StoryModeHelper* helper) {
    if (mKind == TocLayout::Kind::Story) {
        helper->LoadStoryMode();
        StoryProgress::Restore(helper);
    } else {
        // Tutorials and trials count as one loaded table to the helper: a fresh opening reads its
        // own, so trials opened after the tutorials do not show the tutorials. A run that goes on
        // keeps the table it was started from.
        if (!mContinueMode) {
            helper->ResetData();
        }
        helper->LoadTrainingMode(mTrials);
    }
    if (mKind == TocLayout::Kind::Training) {
        // The saved marks land on nodes the status table holds, which the first pass fills; the
        // second opens what the marks complete.
        helper->CheckAllNodesForUnlock();
        helper->readTutorialSaveData();
    }
    helper->CheckAllNodesForUnlock();
    std::vector<StoryModeHelper::nodeIdentifier> shown;
    int32_t count = 0;
    helper->getUnlockedNodes(&shown, &count);
    const Dodov::Control* topLeft = mView->GetControl("TopLeft");
    const Dodov::Control* bottomRight = mView->GetControl("BottomRight");
    // Two marker controls in the view bound the grid. If either is absent, mArea keeps the values
    // it had.
    if (topLeft != nullptr && bottomRight != nullptr) {
        mArea.top = topLeft->GetPosition().y;
        mArea.left = topLeft->GetPosition().x;
        mArea.bottom = bottomRight->GetPosition().y;
        mArea.right = bottomRight->GetPosition().x;
    }
    if (!mLayout.Build(
            shown,
            [helper](const std::string& name) {
                // The layout knows timelines only by name, so it gets each one's row from the
                // helper through this callback.
                return helper->getTimelineByCharacter(name).rowIndex;
            },
            mArea)) {
        ZOutputFunc(
            "WEIRD! For some reason, there are no playable stories. Contact Tech for "
            "support!\n");
        // The layout then has no node under the cursor, which Update handles by accepting only the
        // leave keys. Returning here also skips the trials' achievement.
        return;
    }
    // Colours by status: completed or only unlocked.
    int cell = 0;
    // Cells are numbered straight through the columns: with columns of 3 and 2 nodes, the second
    // column uses cells 3 and 4. Place counts in the same order, and both loops must agree or a
    // node would wear another node's colour and picture.
    for (const auto& column : mLayout.Columns()) {
        for (const auto& node : column) {
            const bool completed = helper->CheckUnlock(node.timelineName, node.position) ==
                                   StoryModeHelper::kNodeCompleted;
            // The bound is tested before the name is looked up, and the counter still advances
            // past the pool, so a long table merely leaves its last nodes unpainted.
            if (Dodov::Sprite* sprite = cell < kNodeCells ? Cell(mView, NodeCell(cell)) : nullptr) {
                sprite->SetColor(completed ? kCompletedColour : kUnlockedColour);
            }
            if (mKind == TocLayout::Kind::Story && cell < kNodeCells) {
                ShowPicture(mView, NodeIconCell(cell),
                            NodeIcon(helper->getStoryNode(node.timelineName, node.position),
                                     helper->getTimelineByCharacter(node.timelineName), completed));
            }
            ++cell;
        }
    }
    // Trials: every trial of the first columns done earns the trials' achievement.
    if (mTrials && TocLayout::LeadingColumnsComplete(
                       mLayout.Columns(), TocLayout::kTrialColumnsForAchievement,
                       [helper](const TocLayout::Node& id) {
                           // Completion alone is not enough: a node that is neither a fight nor a
                           // scene fails this test whatever its status.
                           const int32_t type =
                               helper->getStoryNode(id.timelineName, id.position).type;
                           return (type == StoryModeHelper::kNodeFight ||
                                   type == StoryModeHelper::kNodeScene) &&
                                  helper->CheckUnlock(id.timelineName, id.position) ==
                                      StoryModeHelper::kNodeCompleted;
                       })) {
        // Requested again each time a finished trials table is built, not just the first time.
        mPlatform.UnlockAchievement(kTrialsAchievement);
    }
}

// Writes the layout's current state to the view: nodes, pictures, highlight, texts and preview. It
// has to run after each cursor change that should be visible, because moving the layout's cursor
// alone changes no control.
void UITocHandlerBase::Place() {
    int cell = 0;
    const auto& columns = mLayout.Columns();
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        for (int n = 0; n < static_cast<int>(columns[static_cast<size_t>(c)].size()); ++n) {
            if (cell < kNodeCells) {
                const TocLayout::Point p = mLayout.NodePosition(c, n);
                Move(mView->GetControl(NodeCell(cell).c_str()), p.x, p.y);
                if (mKind == TocLayout::Kind::Story) {
                    // kHidden is a marker value, so it is passed on unchanged and the inset is
                    // added only to real coordinates: x 100 becomes 108, a hidden x stays exactly
                    // kHidden.
                    Move(mView->GetControl(NodeIconCell(cell).c_str()),
                         p.x == TocLayout::kHidden ? p.x : p.x + kIconInset,
                         p.y == TocLayout::kHidden ? p.y : p.y + kIconInset);
                }
            }
            ++cell;
        }
        // One icon per column, training only; columns beyond the eighth get none.
        if (mKind == TocLayout::Kind::Training && c < kIconCells) {
            const TocLayout::Point p = mLayout.IconPosition(c);
            Move(mView->GetControl(("Icon" + std::to_string(c)).c_str()), p.x, p.y);
        }
    }
    // Parks the cells this table does not use. With 30 nodes, cells 30 to 47 are hidden, which
    // clears what a longer table may have left there.
    for (; cell < kNodeCells; ++cell) {
        Move(mView->GetControl(NodeCell(cell).c_str()), TocLayout::kHidden, TocLayout::kHidden);
        Move(mView->GetControl(NodeIconCell(cell).c_str()), TocLayout::kHidden, TocLayout::kHidden);
    }
    // The cursor's node may itself be hidden by the layout, so the highlight and its frame repeat
    // the kHidden test before subtracting their margin. A story node at x 200 puts the highlight
    // at 194; a training node puts the highlight at 200 and HighlightFrame at 194.
    const TocLayout::Point at = mLayout.NodePosition(mLayout.CursorColumn(), mLayout.CursorNode());
    // The story's highlight frames the cell; the training's covers the node picture exactly.
    const float frame = mKind == TocLayout::Kind::Story ? 6.0f : 0.0f;
    Dodov::Control* highlight = mView->GetControl("highlight");
    if (highlight != nullptr && mKind == TocLayout::Kind::Training) {
        highlight->SetSize(VectorMath::Vector2{kTrainingHighlightSize, kTrainingHighlightSize});
    }
    Move(highlight, at.x == TocLayout::kHidden ? at.x : at.x - frame,
         at.y == TocLayout::kHidden ? at.y : at.y - frame);
    if (mKind == TocLayout::Kind::Training) {
        Move(mView->GetControl("HighlightFrame"),
             at.x == TocLayout::kHidden ? at.x : at.x - kTrainingFrameInset,
             at.y == TocLayout::kHidden ? at.y : at.y - kTrainingFrameInset);
    }
    const std::shared_ptr<StoryModeHelper> helper = mTocs.StoryHelper();
    const TocLayout::Node* id = mLayout.CursorNodeId();
    // Without a helper or a node under the cursor, the texts and the preview keep what they showed
    // before.
    if (helper != nullptr && id != nullptr) {
        const StoryModeHelper::storyNode& node =
            helper->getStoryNode(id->timelineName, id->position);
        SetLabel(mView, "InfoDisplay", node.displayText);
        SetLabel(mView, "TutTitle", node.displayName);
        SetLabel(mView, "ChapterTitle", helper->getTimelineByCharacter(id->timelineName).name);
        if (mKind == TocLayout::Kind::Story) {
            ShowPicture(mView, "PreviewImg",
                        node.previewImg.empty() ? std::string()
                                                : "Textures/Story/" + node.previewImg + ".png");
        }
        if (mKind == TocLayout::Kind::Training &&
            ShellSceneHooks::Get().CopiesImportantTextToClipboard()) {
            // With clipboard output on, the focused node's chapter, title and description.
            std::string text;
            for (const char* name : {"ChapterTitle", "TutTitle", "InfoDisplay"}) {
                // Reads the text back from the labels just set, so the clipboard gets what the
                // labels hold rather than the node's raw fields. A label that is absent adds an
                // empty string.
                const auto* label = dynamic_cast<const Dodov::Label*>(mView->GetControl(name));
                text += (text.empty() ? "" : "\n") +
                        std::string(label != nullptr ? label->GetText().CStr() : "");
            }
            ShellSystemHooks::Get().CopyImportantTextToClipboard(text.c_str());
        }
    }
}

// Does nothing until the screen is open and a helper exists. After that, each call may build the
// grid, go on with a run, or handle input, in that order, since the later stages need a filled
// layout.
void UITocHandlerBase::Update(ZInput* input) {
    if (mUpdateDisabled || mView == nullptr) {
        return;
    }
    const std::shared_ptr<StoryModeHelper> helper = mTocs.StoryHelper();
    if (helper == nullptr) {
        return;
    }
    if (!mTimelinesDrawn) {
        BuildGrid(helper.get());
        // Set even when the layout could not be built, so a failed build is not repeated on each
        // call.
        mTimelinesDrawn = true;
        const auto& columns = mLayout.Columns();
        if (mKind == TocLayout::Kind::Story) {
            // On the last shown node of the current story (the fighter chosen at character
            // select, or the story played last), else of the leftmost column.
            int column = 0;
            // The loop does not stop at a match, so the last matching column wins; with no match,
            // column 0 stands.
            for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
                if (!columns[static_cast<size_t>(c)].empty() &&
                    columns[static_cast<size_t>(c)][0].timelineName ==
                        helper->GetCurrentTimeline()) {
                    column = c;
                }
            }
            // The last node is the size less one: a column of 5 nodes puts the cursor on node 4.
            mLayout.SetCursor(
                column, columns.empty()
                            ? 0
                            : static_cast<int>(columns[static_cast<size_t>(column)].size()) - 1);
        } else {
            // Back on the node played last, when it was played.
            const TocLayout::Node* last = nullptr;
            // The remembered position is tested against the table now loaded, which may be smaller
            // than the one it came from. Column 3 in a table of 3 columns yields no node, an empty
            // mark, and so the cursor at 0, 0.
            if (mLastStartedColumn < static_cast<int>(columns.size()) &&
                mLastStartedNode <
                    static_cast<int>(columns[static_cast<size_t>(mLastStartedColumn)].size())) {
                last = &columns[static_cast<size_t>(mLastStartedColumn)]
                               [static_cast<size_t>(mLastStartedNode)];
            }
            const std::string mark = last != nullptr
                                         ? mTocs.ExtrasProgress(StoryModeHelper::TutorialSaveKey(
                                               last->timelineName, last->position))
                                         : std::string();
            // Column and node are reset together. The remembered position starts as 0, 0 and
            // survives Init, so this matters only when the handler has started a node before.
            mLayout.SetCursor(mark == "I" || mark == "C" ? mLastStartedColumn : 0,
                              mark == "I" || mark == "C" ? mLastStartedNode : 0);
        }
        Place();
    }
    if (mLayout.CursorNodeId() == nullptr) {
        // An empty table: nothing to choose; Select and Escape still leave.
        if (EscapePressed() ||
            (input != nullptr && (input[0].GetButton(ZInput::kSelect) == ZInput::kPressed ||
                                  input[1].GetButton(ZInput::kSelect) == ZInput::kPressed))) {
            Context().UI().ScheduleRemoveView(1, true);
            mUpdateDisabled = true;
        }
        return;
    }
    if (helper->IsContinuing()) {
        // Cleared before anything starts, so one request starts at most one node and the next call
        // treats the table as an ordinary one.
        helper->SetContinuing(false);
        const auto& columns = mLayout.Columns();
        for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
            for (int n = 0; n < static_cast<int>(columns[static_cast<size_t>(c)].size()); ++n) {
                const TocLayout::Node& id = columns[static_cast<size_t>(c)][static_cast<size_t>(n)];
                if (id.timelineName == helper->GetCurrentTimeline() &&
                    id.position == helper->GetCurrentPosition()) {
                    // If no shown node matches the helper's current one, the cursor stays where
                    // the first pass put it.
                    mLayout.SetCursor(c, n);
                }
            }
        }
        const auto completed = [&helper](const TocLayout::Node& id) {
            return helper->CheckUnlock(id.timelineName, id.position) ==
                   StoryModeHelper::kNodeCompleted;
        };
        // The end of a won lesson already makes the node it opened the current one: that node is
        // the one to go on with, and the search only runs past a node that is done.
        const TocLayout::Node* current = mLayout.CursorNodeId();
        // The name and position are compared again because the search above may have found
        // nothing; the cursor would then rest on an unrelated node, which must not pass as the
        // current one.
        const bool currentOpen = current != nullptr && !completed(*current) &&
                                 current->timelineName == helper->GetCurrentTimeline() &&
                                 current->position == helper->GetCurrentPosition();
        int column = mLayout.CursorColumn();
        int node = mLayout.CursorNode();
        // The tests run left to right and stop at the first that holds. Story starts the node
        // under the cursor even when it is completed; training does so only if that node is the
        // open current one. NextToPlay runs last and is the only step that can change column and
        // node.
        const bool found = mKind == TocLayout::Kind::Story || currentOpen ||
                           TocLayout::NextToPlay(columns, mLayout.CursorColumn(),
                                                 mLayout.CursorNode(), completed, &column, &node);
        if (found) {
            if (mKind == TocLayout::Kind::Training) {
                mLayout.SetCursor(column, node);
            }
            // StartNode ends in Deinit, which sets mView to null, so the return below must stay:
            // Place would use that pointer.
            StartNode(helper.get());
            return;
        }
        // Training with nothing left to play: the cursor may have moved to the current node, so
        // the view is brought up to date and the table goes on to take input.
        Place();
    }
    if (input != nullptr) {
        Step(input);
    }
}

bool UITocHandlerBase::EscapePressed() const {
    const InputManager* raw = mShell.Input();
    return raw != nullptr && raw->GetRawKeyWasPressed(kEscapeKey);
}

// Turns one frame of both players' input into a single action: leaving wins over starting, and
// starting wins over moving. Either player can act, so `input` must point to two entries. Update
// calls this only with a node under the cursor, which keeps the divisions below from being by
// zero.
void UITocHandlerBase::Step(const ZInput* input) {
    const bool training = mKind == TocLayout::Kind::Training;
    const InputManager* raw = mShell.Input();
    // Return and Escape as on every menu, beside the fighter's own buttons.
    bool leave = EscapePressed();
    bool confirm = raw != nullptr && raw->GetRawKeyWasPressed(kReturnKey);
    int h = 0;
    int v = 0;
    for (int p = 0; p < 2; ++p) {
        leave = leave || input[p].GetButton(ZInput::kSelect) == ZInput::kPressed ||
                (training && input[p].GetButton(ZInput::kFwd) == ZInput::kPressed);
        // Story accepts the buttons from kJab up to kFwd. Training accepts them up to kRH but
        // leaves out kFwd, which closes the table there, so one press can never both confirm and
        // leave.
        for (int b = ZInput::kJab; b <= ZInput::kRH; ++b) {
            const bool leaves = training && b == ZInput::kFwd;
            confirm = confirm || (!leaves && b <= (training ? ZInput::kRH : ZInput::kFwd) &&
                                  input[p].GetButton(b) == ZInput::kPressed);
        }
        confirm = confirm || input[p].GetButton(ZInput::kStart) == ZInput::kPressed;
        const int dir = input[p].GetDir();
        // Only pure back and forward count as sideways; a diagonal counts as up or down. The
        // players' values add up, so one pressing forward and the other back cancel out.
        h += dir == ZInput::kDirForward ? 1 : dir == ZInput::kDirBack ? -1 : 0;
        // These range tests rely on the three down directions having neighbouring values, and
        // likewise the three up directions.
        v += dir >= ZInput::kDirDownForward && dir <= ZInput::kDirDownBack ? 1
             : dir >= ZInput::kDirUpBack && dir <= ZInput::kDirUpForward   ? -1
                                                                           : 0;
    }
    if (leave) {
        mUpdateDisabled = true;
        Context().UI().ScheduleRemoveView(1, true);
        return;
    }
    if (confirm) {
        if (const std::shared_ptr<StoryModeHelper> helper = mTocs.StoryHelper()) {
            StartNode(helper.get());
        }
        return;
    }
    // Moves only on the change from neutral to a direction. Rolling from down to forward without
    // passing neutral gives no second step, and holding does not repeat.
    const bool held = mDirectionHeld;
    mDirectionHeld = h != 0 || v != 0;
    if (held || !mDirectionHeld) {
        return;
    }
    const auto& columns = mLayout.Columns();
    const int count = static_cast<int>(columns.size());
    int column = mLayout.CursorColumn();
    int node = mLayout.CursorNode();
    // Sideways wins when the two players together give both, so one press never moves along two
    // axes.
    if (h != 0) {
        // Adding count - 1 is a step back that never goes negative: with 4 columns, back from
        // column 0 gives (0 + 3) % 4 = 3.
        column = (column + (h > 0 ? 1 : count - 1)) % count;
        const int n = static_cast<int>(columns[static_cast<size_t>(column)].size());
        // A shorter column pulls the cursor up to its last node: from node 5 into a column of 3 it
        // lands on node 2. The earlier depth is not remembered.
        node = node < n ? node : n - 1;
    } else {
        const int n = static_cast<int>(columns[static_cast<size_t>(column)].size());
        node = (node + (v > 0 ? 1 : n - 1)) % n;
    }
    // With a single column, or a column of one node, the wrap comes back to the same place; then
    // nothing is redrawn and no sound plays.
    if (column != mLayout.CursorColumn() || node != mLayout.CursorNode()) {
        mLayout.SetCursor(column, node);
        Place();
        if (training) {
            mMenus.PlayMenuSound("TutSelectSnd");
        }
    }
}

void UITocHandlerBase::StartNode(StoryModeHelper* helper) {
    const TocLayout::Node* id = mLayout.CursorNodeId();
    if (id == nullptr) {
        return;
    }
    // Remembered for the training table's next opening, where Update puts the cursor back here if
    // the node carries a mark.
    mLastStartedColumn = mLayout.CursorColumn();
    mLastStartedNode = mLayout.CursorNode();
    // Held as a copy, so its type and file name stay valid whatever the calls below change in the
    // helper.
    const StoryModeHelper::storyNode node = helper->getStoryNode(id->timelineName, id->position);
    // Has to come before the branches: the cutscene player and the credits state get no node from
    // here and work from the helper's current one.
    helper->SetCurrentNode(id->timelineName, id->position);
    if (node.type == StoryModeHelper::kNodeFight) {
        mTocs.StartTocFight(node.fileName, mKind == TocLayout::Kind::Story
                                               ? MenuQueries::FIGHT_TYPE_STORY
                                               : MenuQueries::FIGHT_TYPE_TRIALS);
    } else if (node.type == StoryModeHelper::kNodeNewScene && mKind == TocLayout::Kind::Story) {
        PlayStoryScene(helper, node.fileName);
    } else if (node.type == StoryModeHelper::kNodeCredits && mKind == TocLayout::Kind::Story) {
        // The story's credits: the scene's where-to state opens them for the current node.
        mMenus.SetFightType(MenuQueries::FIGHT_TYPE_STORY);
        mMenus.SetSceneState(MenuQueries::SCENE_GENERIC_WHERE_TO, true);
    } else {
        ZOutputFunc("The node %s %d is neither a fight nor a story scene; nothing starts\n",
                    id->timelineName.c_str(), id->position);
    }
    // Comes after the start request, once the layout's node and the view are no longer needed.
    Deinit();
    mUpdateDisabled = true;
}

void UITocHandlerBase::PlayStoryScene(StoryModeHelper* helper, const std::string& fileName) {
    // The cutscene player reads the current node's script from the helper and marks the node
    // completed when it ends; when that opens exactly one node, the table comes back hidden after
    // it and starts that node. The story's scripts lie in their own folder.
    helper->SetCurrentSceneFile("story/" + fileName);
    mMenus.SetFightType(MenuQueries::FIGHT_TYPE_STORY);
    // Only the scene file and view are named here; the script reaches the player through the
    // helper, so it must be set before the switch.
    Context().UI().SetNextScene("CutsceneCommon.gbs", "CutsceneGeneral2013");
}

// May be called more than once: StartNode calls it directly, and a later call finds mReleased set
// and returns.
void UITocHandlerBase::Deinit() {
    if (mReleased) {
        return;
    }
    mReleased = true;
    UIHandler::Deinit();
    if (mScene != nullptr && mView != nullptr) {
        // The view's name is read from the view itself, so this must come before mView is cleared.
        mScene->DeactivateView(mView->GetName());
    }
    mView = nullptr;
    // The scene file is released only while the unspool is idle; otherwise this handler just drops
    // its pointers and leaves the file loaded.
    if (Context().UI().IsUnspoolIdle()) {
        Context().UI().ReleaseScene(kSceneFile);
    }
    mScene = nullptr;
}
