/*
 * Builds a tree of controls from a view record, then passes drawing, pointer input and activation
 * on to it. LoadFromData walks the packed control records and CreateControl turns each into an
 * object, recursing for groups and sprites and asking the plug-ins about tags it does not know.
 * DestroyControl takes a subtree apart the same way, handing foreign controls back to the
 * plug-ins. Controls that accept a press are remembered in mTouchedControls and receive the moves
 * and the release that follow, so a destroyed control must leave that list. Loops that call into
 * children mostly run over a copy of the list, because the calls may change it.
 */
#include "ui/runtime/View.h"

#include <cstring>

#include "ui/runtime/Button.h"
#include "ui/runtime/Graphics.h"
#include "ui/runtime/Group.h"
#include "ui/runtime/IPlugin.h"
#include "ui/runtime/ISoundSystem.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Mask.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/SceneData.h"
#include "ui/runtime/Slider.h"
#include "ui/runtime/Sprite.h"
#include "ui/runtime/System.h"
#include "ui/runtime/Table.h"
#include "ui/runtime/Toggle.h"
#include "ui/runtime/impl/Records.h"

namespace Dodov {

View::View(Scene* scene, const ViewData* data)
    : Control(scene, nullptr, data != nullptr ? &data->header : nullptr), mEndedIDs(50) {
    LoadFromData(data);
}

View::~View() {
    // The controls go first, because DestroyControl still searches mTouchedControls, which is
    // released below.
    Unload();
    mActiveAnimations.Release();
    mTouchedControls.Release();
    mEndedIDs.Release();
}

const ViewData* View::GetViewData() const {
    // The header is the first member of the view record.
    return reinterpret_cast<const ViewData*>(mData);
}

int View::LoadFromData(const ViewData* data) {
    // The old controls are gone even when the new record is then rejected, so a failed load leaves
    // the view empty.
    Unload();
    if (data == nullptr || data->header.fourCC != kTagView) {
        return RESULT_NOTHING;
    }
    ControlData* record = records::FirstControl(const_cast<ViewData*>(data));
    for (uint32_t i = 0; i < data->numControls; ++i, record = records::Next(record)) {
        // A record that yields no control is skipped, and the walk goes on with the next one.
        if (Control* control = CreateControl(record, this)) {
            AddControl(control);
        }
    }
    // Runs after the whole tree is built, so a mask that comes later in the record list than the
    // control using it already exists.
    SetMaskPointers();
    return RESULT_OK;
}

Control* View::CreateControl(ControlData* record, Control* parent) {
    Control* control = nullptr;
    ControlData* child = nullptr;
    uint32_t childCount = 0;
    switch (record->fourCC) {
        case kTagGroup: {
            GroupData* group = reinterpret_cast<GroupData*>(record);
            control = DodovNew<Group>(mScene, parent, group);
            // Child records follow directly after the group's own struct; a sprite is laid out the
            // same way.
            child = RecordAt<ControlData>(group, sizeof(GroupData));
            childCount = group->numControls;
            break;
        }
        case kTagSprite: {
            SpriteData* sprite = reinterpret_cast<SpriteData*>(record);
            control = DodovNew<Sprite>(mScene, parent, sprite);
            child = RecordAt<ControlData>(sprite, sizeof(SpriteData));
            childCount = sprite->numControls;
            break;
        }
        case kTagButton:
            control = DodovNew<Button>(mScene, parent, reinterpret_cast<ButtonData*>(record));
            break;
        case kTagLabel:
            control = DodovNew<Label>(mScene, parent, reinterpret_cast<LabelData*>(record));
            break;
        case kTagMask:
            control = DodovNew<Mask>(mScene, parent, reinterpret_cast<MaskData*>(record));
            break;
        case kTagSlider:
            control = DodovNew<Slider>(mScene, parent, reinterpret_cast<SliderData*>(record));
            break;
        case kTagTable:
            control = DodovNew<Table>(mScene, parent, reinterpret_cast<TableData*>(record));
            break;
        case kTagToggle:
            control = DodovNew<Toggle>(mScene, parent, reinterpret_cast<ToggleData*>(record));
            break;
        // Plug-ins are asked in order and the first one to return a control wins. The early return
        // skips the child loop, so child records of a foreign control are not built here.
        default: {
            System* system = mScene != nullptr ? mScene->GetSystem() : nullptr;
            if (system != nullptr) {
                for (IPlugin* plugin : system->GetPlugins()) {
                    control = plugin->CreateControl(mScene, record, parent);
                    if (control != nullptr) {
                        break;
                    }
                }
            }
            return control;
        }
    }
    if (control == nullptr) {
        return nullptr;
    }
    // Each child is created with the new control as its parent and only then added to it, depth
    // first.
    for (uint32_t i = 0; i < childCount; ++i, child = records::Next(child)) {
        if (Control* made = CreateControl(child, control)) {
            control->AddControl(made);
        }
    }
    return control;
}

void View::DestroyControl(Control* control) {
    if (control == nullptr || control == this) {
        return;
    }
    // Index 0 is taken each time because removal shortens the list. Children are detached before
    // they are destroyed, so the parent never lists a dead control.
    while (control->GetNumControls() > 0) {
        Control* first = control->GetControlAtIndex(0);
        control->RemoveControl(first);
        DestroyControl(first);
    }
    // OnPointsDown adds an entry per accepted point, so two fingers on one control list it twice.
    // All entries must go, or a later move or release would call a destroyed object.
    for (int64_t at = mTouchedControls.IndexOf(control); at >= 0;
         at = mTouchedControls.IndexOf(control)) {
        mTouchedControls.RemoveAt(static_cast<uint32_t>(at));
    }
    if (control->mRuntimeOwned) {
        DodovDelete(control);
        return;
    }
    System* system = mScene != nullptr ? mScene->GetSystem() : nullptr;
    // A control the runtime did not allocate is offered to each plug-in until one reports that it
    // destroyed it.
    if (system != nullptr) {
        for (IPlugin* plugin : system->GetPlugins()) {
            if (plugin->DestroyControl(control)) {
                return;
            }
        }
    }
}

void View::Unload() {
    while (GetNumControls() > 0) {
        Control* first = GetControlAtIndex(0);
        RemoveControl(first);
        DestroyControl(first);
    }
}

// Draw walks mControls from index 0 up, so the last entry ends up on top. The match is by id among
// the direct children; a control that is not one of them changes nothing.
void View::BringToFront(Control* control) {
    if (control == nullptr) {
        return;
    }
    for (uint32_t i = 0; i < mControls.Count(); ++i) {
        if (mControls[i]->GetID() == control->GetID()) {
            mControls.RemoveAt(i);
            mControls.Add(control);
            return;
        }
    }
}

void View::SendToBack(Control* control) {
    if (control == nullptr) {
        return;
    }
    for (uint32_t i = 0; i < mControls.Count(); ++i) {
        if (mControls[i]->GetID() == control->GetID()) {
            mControls.RemoveAt(i);
            mControls.Insert(0, control);
            return;
        }
    }
}

void View::OnActivate() {
    for (Control* child : Array<Control*>(mControls)) {
        child->OnActivate();
    }
    // Running animations are dropped without an ended event. The clear comes before mOnActivate,
    // so animations started by its handlers survive.
    mActiveAnimations.Clear();
    mOnActivate(this, nullptr);
}

void View::OnDeactivate() {
    for (Control* child : Array<Control*>(mControls)) {
        child->OnDeactivate();
    }
    mActiveAnimations.Clear();
    mOnDeactivate(this, nullptr);
}

bool View::OnPointsDown(Point* points, int count) {
    bool accepted = false;
    for (int i = 0; i < count; ++i) {
        Point local = {0.0f, 0.0f};
        Control* hit = GetControl(points[i], &local, true);
        // The view itself can be the hit; passing the point on to it would call this method again
        // without end.
        if (hit != nullptr && hit != this && hit->OnPointsDown(&local, 1)) {
            mTouchedControls.Add(hit);
            accepted = true;
        }
    }
    return accepted;
}

bool View::OnPointsUp(Point* points, int count) {
    bool handled = false;
    const Array<Control*> touched(mTouchedControls);
    for (Control* control : touched) {
        // Testing handled here also keeps the remaining controls from getting the event once one
        // has handled it.
        for (int i = 0; i < count && !handled; ++i) {
            Point local = {0.0f, 0.0f};
            control->ScreenToLocal(points[i], local);
            handled = control->OnPointsUp(&local, 1);
        }
    }
    // A release ends the touch for every remembered control, so later moves reach nothing until
    // the next press.
    mTouchedControls.Clear();
    return handled;
}

bool View::OnPointsMove(Point* points, int count) {
    bool handled = false;
    // The list is kept here, unlike on a release, because the drag is still going on.
    const Array<Control*> touched(mTouchedControls);
    for (Control* control : touched) {
        for (int i = 0; i < count && !handled; ++i) {
            Point local = {0.0f, 0.0f};
            control->ScreenToLocal(points[i], local);
            handled = control->OnPointsMove(&local, 1);
        }
    }
    return handled;
}

void View::Draw(Graphics* graphics) {
    if (mControls.Count() == 0) {
        return;
    }
    // Element 0 holds the x scale, so an unscaled view skips the matrix push, and the pop below
    // has to follow the same test.
    const bool scaled = mExtraTransform[0] != 1.0f;
    if (scaled) {
        graphics->PushMatrix(mExtraTransform);
    }
    for (Control* child : Array<Control*>(mControls)) {
        // The mask has to be drawn right before the child it applies to.
        if (child->mMaskControl != nullptr) {
            child->mMaskControl->DrawMask(graphics);
        }
        child->Draw(graphics);
    }
    if (scaled) {
        graphics->PopMatrix();
    }
}

// With scale 0.5 the translation is (320, 180), and the centre maps to 0.5 * 640 + 320 = 640 and
// 0.5 * 360 + 180 = 360.
void View::SetExtraScale(float scale) {
    // Translation x Scale keeps the screen centre in place: p -> s p + (1 - s) (640, 360).
    mExtraTransform =
        VectorMath::Matrix4::Translation(640.0f * (1.0f - scale), 360.0f * (1.0f - scale), 0.0f) *
        VectorMath::Matrix4::Scale(scale, scale, scale);
}

void View::ProcessAction(Control* sender, const ActionData* action) {
    if (action == nullptr || mScene == nullptr) {
        return;
    }
    if (action->fourCC == kTagMessageAction) {
        const MessageData* message = mScene->FindMessage(action->id);
        if (message == nullptr) {
            return;
        }
        MessageArgs args;
        args.id = message->id;
        // A message text may fill its whole field without a terminator.
        const void* end = std::memchr(message->text, 0, 63);
        // "Play" gives 4; a text with no 0 in its first 63 bytes gives 63, so the copy stays
        // inside the field.
        const size_t length = end != nullptr ? static_cast<const char*>(end) - message->text : 63;
        std::memcpy(args.text, message->text, length);
        std::memset(args.text + length, 0, sizeof args.text - length);
        mOnMessage(sender, args);
    } else if (action->fourCC == kTagSoundAction) {
        ISoundSystem* sound = mScene->GetSoundSystem();
        // The sound system is only asked to play ids that the scene has a sound record for.
        if (sound != nullptr && mScene->FindSound(action->id) != nullptr) {
            sound->OnPlaySound(action->id, action->parameter);
        }
    }
}

}  // namespace Dodov
