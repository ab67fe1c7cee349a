// The fight HUD's training objective list: scripts fill it through UI messages 22-33, the HUD
// keeps it in a HudObjectiveList and shows a window of it on the fixed rows of the view
// "ObjectiveList" ("Row1".."Row6" with their strikes "Strike1".."Strike6"), plus the details,
// explanation and input-notation panels; a move's notation is drawn as a row of glyphs (pictures
// and short texts) made at run time.
#include "platformd/log/RefusalLog.h"
#include "ui/views/UIHudHandler.h"

#include <algorithm>
#include <cmath>

#include "system/LogManager.h"
#include "system/ZOutput.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/Sprite.h"
#include "ui/runtime/View.h"
#include "ui/views/HudInputNotation.h"
#include "ui/views/ViewAnimations.h"
#include "ui/views/manager/UIMessageData.h"

namespace {

constexpr int kFixedRows = 6;
// Coordinate used on both axes to put a control out of sight while it stays in the view.
constexpr float kParked = -1000.0f;

}  // namespace

// Starts an animation on the list's view and stores its play id under its name, replacing the id
// of an earlier run, so later checks look at the latest run only. An empty name means nothing to
// play, which lets callers pass on the list's answers directly.
void UIHudHandler::PlayObjective(const std::string& animation) {
    Dodov::View* view = mView != nullptr ? mView->GetScene()->GetView("ObjectiveList") : nullptr;
    if (animation.empty() || view == nullptr) {
        return;
    }
    mObjectiveAnims[animation] = ViewAnimations::Play(view, animation.c_str());
}

bool UIHudHandler::ObjectiveMessage(const UIMessage& message) {
    // Message ids outside the objective range are left to the caller. Those inside it are reported
    // as handled even when their data is missing or the view does not exist.
    if (message.id < UIMSG_OBJECTIVE_SET_MAX || message.id > UIMSG_OBJECTIVE_EXPLANATION_TEXT) {
        return false;
    }
    Dodov::View* view = mView != nullptr ? mView->GetScene()->GetView("ObjectiveList") : nullptr;
    // True while the latest run of the named animation is still active on the view. The list is
    // told this so that it can choose what to play next.
    const auto running = [this, view](const char* name) {
        const auto it = mObjectiveAnims.find(name);
        return view != nullptr && it != mObjectiveAnims.end() && it->second >= 0 &&
               view->GetActiveAnimationName(static_cast<uint32_t>(it->second)) != nullptr;
    };
    // Plays a panel's animation only when its state changes, so a script may repeat the same
    // request without restarting it. The state is recorded even when there is no view to play on.
    const auto panel = [&](size_t which, bool show, const char* on, const char* off) {
        if (show != mObjectivePanels[which]) {
            PlayObjective(show ? on : off);
            mObjectivePanels[which] = show;
        }
    };
    switch (message.id) {
        case UIMSG_OBJECTIVE_SET_MAX:
            if (const int32_t* rows = UIMessageData<int32_t>(message)) {
                // The view has a fixed number of rows; more are not shown.
                mObjectives.SetRows(std::min(*rows, kFixedRows));
            }
            break;
        case UIMSG_OBJECTIVE_ADD:
            if (const std::string* text = UIMessageData<std::string>(message)) {
                mObjectives.Add(*text);
            }
            break;
        case UIMSG_OBJECTIVE_UPDATE:
            if (const UIObjectiveText* update = UIMessageData<UIObjectiveText>(message)) {
                // Scripts count objectives from 1 and the list counts from 0, so index 3 renames
                // entry 2. An index the list refuses is logged and changes nothing.
                if (!mObjectives.SetText(update->index - 1, update->text)) {
                    gLogManager.Log("UIHudHandler: no objective %d to rename", update->index);
                }
            }
            break;
        case UIMSG_OBJECTIVE_COMPLETE:
            if (const UIObjectiveComplete* c = UIMessageData<UIObjectiveComplete>(message)) {
                // The list records the new state and names the animation to start, given which
                // strike animations are still running.
                PlayObjective(mObjectives.Complete(c->index - 1, c->complete, running("StrikeOn"),
                                                   running("StrikeOff")));
            }
            break;
        case UIMSG_OBJECTIVE_SET_TOP:
            if (const int32_t* top = UIMessageData<int32_t>(message)) {
                PlayObjective(mObjectives.SetTop(
                    *top, running("ObjectivesShiftUp") || running("ObjectivesShiftDown")));
            }
            break;
        case UIMSG_OBJECTIVE_SHOW_DETAILS:
            if (const bool* show = UIMessageData<bool>(message)) {
                panel(0, *show, "ShowDetails", "HideDetails");
            }
            break;
        case UIMSG_OBJECTIVE_SHOW_INPUT:
            if (const bool* show = UIMessageData<bool>(message)) {
                panel(1, *show, "ShowInput", "HideInput");
            }
            break;
        case UIMSG_OBJECTIVE_SHOW_EXPLANATION:
            if (const bool* show = UIMessageData<bool>(message)) {
                // Unlike the other two panels, this one keeps its old state when the view is
                // missing. The flag also hides the objective rows, which the placement at the end
                // of this method applies at once.
                if (*show != mObjectivePanels[2] && view != nullptr) {
                    view->mDrawPass = *show ? 1 : 0;
                    if (!*show) {
                        // Leaving the explanation plays two animations, since the details panel is
                        // brought back in its place.
                        PlayObjective("HideExplanation");
                        PlayObjective("ShowDetails");
                    } else {
                        PlayObjective("ShowExplanation");
                    }
                    mObjectivePanels[2] = *show;
                }
            }
            break;
        case UIMSG_OBJECTIVE_DETAIL_TEXT:
        case UIMSG_OBJECTIVE_EXPLANATION_TEXT:
            if (const std::string* text = UIMessageData<std::string>(message)) {
                const char* name =
                    message.id == UIMSG_OBJECTIVE_DETAIL_TEXT ? "DetailsLabel" : "ExplanationLabel";
                if (Dodov::Label* label = LabelOf(view, name)) {
                    label->SetRawText(text->c_str(), true);
                }
            }
            break;
        case UIMSG_OBJECTIVE_INPUT_TEXT:
            if (const std::string* text = UIMessageData<std::string>(message)) {
                SetInputGlyphs(*text);
            }
            break;
        case UIMSG_OBJECTIVE_CLEAR:
            mObjectives.Clear();
            PlayObjective("ResetDetails");
            PlayObjective("ResetInput");
            PlayObjective("ResetExplanation");
            for (const char* name : {"DetailsLabel", "ExplanationLabel", "InputLabel"}) {
                if (Dodov::Label* label = LabelOf(view, name)) {
                    label->SetRawText("", true);
                }
            }
            ClearInputGlyphs();
            break;
        default:
            break;
    }
    // Rows are worked out afresh from the list after each objective message, so the cases above
    // change only the state and need not touch the rows.
    PlaceObjectives();
    return true;
}

void UIHudHandler::ObjectiveList_OnAnimationEnded(void*, uint32_t id) {
    // Matches the ended id against the latest run stored under a name.
    const auto is = [this, id](const char* name) {
        const auto it = mObjectiveAnims.find(name);
        return it != mObjectiveAnims.end() && ViewAnimations::Is(it->second, id);
    };
    // A shift, a reset and a strike each let the list settle its state and may start a follow-up
    // animation. The branches exclude each other, so a follow-up started here is not tested
    // against the id that has just ended.
    if (is("ObjectivesShiftUp") || is("ObjectivesShiftDown")) {
        PlayObjective(mObjectives.ShiftEnded(is("ObjectivesShiftUp")));
    } else if (is("ObjectivesReset")) {
        PlayObjective(mObjectives.ResetEnded());
    } else if (is("StrikeOn") || is("StrikeOff")) {
        // The list must learn that the strike is over before the rows are placed below, because a
        // row's own strike mark depends on the entry's status.
        mObjectives.StrikeEnded(is("StrikeOn"));
        PlayObjective("StrikeReset");
    }
    PlaceObjectives();
}

void UIHudHandler::PlaceObjectives() {
    Dodov::View* view = mView != nullptr ? mView->GetScene()->GetView("ObjectiveList") : nullptr;
    if (view == nullptr) {
        return;
    }
    const Dodov::Control* top = view->GetControl("PlacingHelperTop");
    const Dodov::Control* bottom = view->GetControl("PlacingHelperBottom");
    // The two helpers serve twice: their positions give the row spacing, and their colours are the
    // samples for open (top) and struck (bottom) text. If one is not a label, rows that need its
    // colour keep the one they have.
    auto* openColour = dynamic_cast<const Dodov::Label*>(top);
    auto* struckColour = dynamic_cast<const Dodov::Label*>(bottom);
    if (top == nullptr || bottom == nullptr) {
        return;
    }
    const VectorMath::Vector2 origin = top->GetPosition();
    // One row's offset is the distance between the helpers. With the top one at y = 100 and the
    // bottom one at y = 140, row index 3 lands at y = 220.
    const VectorMath::Vector2 step = {bottom->GetPosition().x - origin.x,
                                      bottom->GetPosition().y - origin.y};
    const std::vector<HudObjectiveList::Entry>& entries = mObjectives.Entries();
    // While the window scrolls, the row leaving it fades out and the one coming in fades in, by
    // how far the shift animation has run.
    const int topIndex = mObjectives.Top();
    const int wanted = mObjectives.WantedTop();
    float progress = 0.0f;
    if (topIndex != wanted) {
        const auto it =
            mObjectiveAnims.find(topIndex < wanted ? "ObjectivesShiftUp" : "ObjectivesShiftDown");
        // Zero stands for no run here. A scroll whose animation is not running, or has no length,
        // counts as complete, so its progress is 1 instead of staying stuck at the start.
        const uint32_t id =
            it != mObjectiveAnims.end() && it->second >= 0 ? static_cast<uint32_t>(it->second) : 0u;
        const bool running = id != 0u && view->GetActiveAnimationName(id) != nullptr;
        const float end = running ? view->GetAnimationEndFrameTime(id) : 0.0f;
        progress = running && end > 0.0f
                       ? std::min(std::max(view->GetAnimationFrameTime(id) / end, 0.0f), 1.0f)
                       : 1.0f;
    }
    const int visibleRows = std::min(mObjectives.Rows(), kFixedRows);
    // Moving down the list pushes out the first row, moving up the last visible one; -1 matches no
    // row. With four rows, top 2 and wanted top 3, row 0 (entry 2) leaves and entry 6 comes in
    // below.
    const int leavingRow = topIndex < wanted ? 0 : (topIndex > wanted ? visibleRows - 1 : -1);
    // Replaces the top byte of the colour and keeps the other three. The alpha must lie within 0
    // to 255, which the clamped progress ensures.
    const auto withAlpha = [](unsigned colour, float alpha) {
        return (colour & 0x00FFFFFFu) | (static_cast<unsigned>(alpha) << 24);
    };
    for (int r = 0; r < kFixedRows; ++r) {
        auto* row =
            dynamic_cast<Dodov::Label*>(view->GetControl(("Row" + std::to_string(r + 1)).c_str()));
        Dodov::Control* strike = view->GetControl(("Strike" + std::to_string(r + 1)).c_str());
        if (row == nullptr || strike == nullptr) {
            continue;
        }
        const int e = mObjectives.Top() + r;
        // A row needs both a place in the window and an entry behind it, so a short list leaves
        // the lower rows parked along with their strikes.
        const bool shown = r < mObjectives.Rows() && e < static_cast<int>(entries.size());
        const VectorMath::Vector2 at = {origin.x + static_cast<float>(r) * step.x,
                                        origin.y + static_cast<float>(r) * step.y};
        row->SetPosition(shown ? at : VectorMath::Vector2{kParked, kParked});
        if (!shown) {
            strike->SetPosition(VectorMath::Vector2{kParked, kParked});
            continue;
        }
        const HudObjectiveList::Entry& entry = entries[static_cast<size_t>(e)];
        row->SetRawText(entry.text.c_str(), true);
        // The comparison relies on the order of the status values: the text already has the struck
        // colour while the strike is being drawn, but the row's own strike mark waits for kStruck.
        const bool struck = entry.status >= HudObjectiveList::kStriking;
        const Dodov::Label* colour = struck ? struckColour : openColour;
        if (mObjectivePanels[2]) {
            // The explanation stands over the list: its rows are hidden until it goes.
            row->SetColor(0u);
            row->SetDropShadow(0);
        } else if (colour != nullptr && r == leavingRow) {
            // At progress 0.5 this gives 127.5, truncated to an alpha of 127.
            row->SetColor(withAlpha(colour->GetColor(), std::trunc(255.0f - 255.0f * progress)));
            row->SetDropShadow(0);
        } else if (colour != nullptr) {
            // Colour and shadow are set again on each pass, because an earlier scroll or the
            // explanation panel may have left this row faded and without a shadow.
            row->SetColor(colour->GetColor());
            row->SetDropShadow(static_cast<int>(0xDEADBEEFu));
        }
        // The mark sits half a row's height below the row's position: a row at y = 220 with height
        // 40 gets it at y = 240. It is parked while the explanation hides the rows.
        strike->SetPosition(entry.status == HudObjectiveList::kStruck && !mObjectivePanels[2]
                                ? VectorMath::Vector2{at.x, at.y + row->GetSize().y / 2}
                                : VectorMath::Vector2{kParked, kParked});
    }
    // Slot visibleRows is just below the window and -1 just above it. The -1 passed when nothing
    // scrolls has no effect, as the method checks for scrolling itself.
    PlaceEnteringRow(topIndex == wanted ? -1 : (topIndex < wanted ? visibleRows : -1), progress);
}

// The extra row that shows the entry coming into the window, above the first row when the
// window moves up the list and below the last when it moves down.
void UIHudHandler::PlaceEnteringRow(int rowSlot, float progress) {
    Dodov::View* view = mView != nullptr ? mView->GetScene()->GetView("ObjectiveList") : nullptr;
    const auto* top = dynamic_cast<const Dodov::Label*>(
        view != nullptr ? view->GetControl("PlacingHelperTop") : nullptr);
    const auto* bottom = dynamic_cast<const Dodov::Label*>(
        view != nullptr ? view->GetControl("PlacingHelperBottom") : nullptr);
    // Both helpers must be labels here, since the font, size and colours are read from them,
    // whereas the fixed rows need only their positions.
    if (top == nullptr || bottom == nullptr) {
        return;
    }
    // Made on first use and then kept, parked between scrolls. The view gets a plain pointer while
    // mEnteringRow owns the label, so the label must not be destroyed while the view still holds
    // it.
    if (!mEnteringRow) {
        mEnteringRow = std::make_unique<Dodov::Label>();
        view->AddControl(mEnteringRow.get());
        mEnteringRow->SetSize(top->GetSize());
        mEnteringRow->SetFont(top->GetFont());
        mEnteringRow->SetScale(0.9f, 0.9f);
    }
    const bool scrolling = mObjectives.Top() != mObjectives.WantedTop() && !mObjectivePanels[2];
    const int k = scrolling ? rowSlot : 0;
    const int entry = mObjectives.Top() + k;
    const std::vector<HudObjectiveList::Entry>& entries = mObjectives.Entries();
    // The slot may point past either end of the list: with top 0 and slot -1 the entry is -1. The
    // label is then parked, emptied and made fully transparent.
    if (!scrolling || entry < 0 || entry >= static_cast<int>(entries.size())) {
        mEnteringRow->SetPosition(VectorMath::Vector2{kParked, kParked});
        mEnteringRow->SetRawText("", true);
        mEnteringRow->SetColor(0u);
        return;
    }
    const VectorMath::Vector2 origin = top->GetPosition();
    const float kf = static_cast<float>(k);
    mEnteringRow->SetPosition(
        VectorMath::Vector2{origin.x + kf * (bottom->GetPosition().x - origin.x),
                            origin.y + kf * (bottom->GetPosition().y - origin.y)});
    const HudObjectiveList::Entry& e = entries[static_cast<size_t>(entry)];
    mEnteringRow->SetRawText(e.text.c_str(), true);
    const unsigned colour =
        e.status == HudObjectiveList::kStruck ? bottom->GetColor() : top->GetColor();
    // The counterpart of the leaving row's fade: alpha grows from 0 to 255 as the shift runs, so
    // at progress 0.5 both rows stand at 127.
    mEnteringRow->SetColor((colour & 0x00FFFFFFu) |
                           (static_cast<unsigned>(std::trunc(255.0f * progress)) << 24));
    mEnteringRow->SetDropShadow(static_cast<int>(0xDEADBEEFu));
}

void UIHudHandler::ClearInputGlyphs() {
    Dodov::View* view = mView != nullptr ? mView->GetScene()->GetView("ObjectiveList") : nullptr;
    for (const std::unique_ptr<Dodov::Control>& glyph : mInputGlyphs) {
        if (view != nullptr) {
            // Each glyph leaves the view before the clear below destroys it; otherwise the view
            // would keep pointers to dead controls.
            view->RemoveControl(glyph.get());
        }
    }
    mInputGlyphs.clear();
}

void UIHudHandler::SetInputGlyphs(const std::string& notation) {
    // The old glyphs go first, so a new notation replaces the row even when nothing can be drawn
    // for it.
    ClearInputGlyphs();
    std::vector<std::string> unmatched;
    const std::vector<HudInputNotation::Glyph> glyphs =
        HudInputNotation::Parse(notation, &unmatched);
    // Unknown codes are noted before the view is looked up, so they are reported even when there
    // is no panel to draw on.
    for (const std::string& token : unmatched) {
        theRefusalLog.Note("an input notation code the HUD does not know", "%s", token.c_str());
    }
    Dodov::View* view = mView != nullptr ? mView->GetScene()->GetView("ObjectiveList") : nullptr;
    const Dodov::Control* helper =
        view != nullptr ? view->GetControl("InputPlacingHelperOne") : nullptr;
    // Texts take the row labels' font and colour.
    const auto* textStyle = dynamic_cast<const Dodov::Label*>(
        view != nullptr ? view->GetControl("PlacingHelperTop") : nullptr);
    if (helper == nullptr) {
        return;
    }
    // Glyphs are stored in notation order, and their index decides their place in the row. The
    // view is given plain pointers; mInputGlyphs keeps the ownership.
    for (const HudInputNotation::Glyph& g : glyphs) {
        if (g.kind == HudInputNotation::Kind::Picture) {
            auto sprite = std::make_unique<Dodov::Sprite>();
            view->AddControl(sprite.get());
            sprite->SetSize(helper->GetSize());
            sprite->SetTexture(g.value.c_str(), 0, 0);
            mInputGlyphs.push_back(std::move(sprite));
        } else {
            auto label = std::make_unique<Dodov::Label>();
            view->AddControl(label.get());
            label->SetSize(helper->GetSize());
            if (textStyle != nullptr) {
                label->SetFont(textStyle->GetFont());
                label->SetColor(textStyle->GetColor());
            }
            label->SetTextAlignment(Dodov::HORI_CENTER, Dodov::VERT_CENTER);
            label->SetDropShadow(static_cast<int>(0xDEADBEEFu));
            label->SetRawText(g.value.c_str(), true);
            mInputGlyphs.push_back(std::move(label));
        }
    }
    // The row can be placed only now, because its centring depends on the final number of glyphs.
    PlaceInputGlyphs();
}

void UIHudHandler::PlaceInputGlyphs() {
    Dodov::View* view = mView != nullptr ? mView->GetScene()->GetView("ObjectiveList") : nullptr;
    const Dodov::Control* one =
        view != nullptr ? view->GetControl("InputPlacingHelperOne") : nullptr;
    const Dodov::Control* two =
        view != nullptr ? view->GetControl("InputPlacingHelperTwo") : nullptr;
    if (one == nullptr || two == nullptr) {
        return;
    }
    const VectorMath::Vector2 step = {two->GetPosition().x - one->GetPosition().x,
                                      two->GetPosition().y - one->GetPosition().y};
    // The row is centred on the first helper along x.
    const float back = static_cast<float>(mInputGlyphs.size()) > 0
                           ? (static_cast<float>(mInputGlyphs.size()) - 1.0f) / 2.0f
                           : 0.0f;
    // Only x is shifted back; y starts at the helper's own height and follows the step from there.
    const VectorMath::Vector2 first = {one->GetAbsolutePosition().x - back * step.x,
                                       one->GetAbsolutePosition().y};
    for (size_t i = 0; i < mInputGlyphs.size(); ++i) {
        const float k = static_cast<float>(i);
        mInputGlyphs[i]->SetPosition(
            VectorMath::Vector2{first.x + k * step.x, first.y + k * step.y});
    }
}
