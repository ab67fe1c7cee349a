/*
 * Puts a clickable, textured rectangle with a child label on top of a ButtonData record. One
 * constructor works on the caller's record, the other allocates a record that the destructor
 * frees, and both get their label from MakeLabel. The touch handlers share mState: a press sets
 * it, a move outside the bounds clears it, and a release while it is set raises mOnClick and then
 * passes the record's actions to the view. Draw reads the same state to pick the texture and
 * color.
 */
#include "ui/runtime/Button.h"

#include "ui/runtime/Label.h"
#include "ui/runtime/impl/ControlSupport.h"

namespace Dodov {

Button::Button(Scene* scene, Control* parent, const ButtonData* data)
    : Control(scene, parent, data != nullptr ? &data->header : nullptr) {
    MakeLabel();
    if (mLabel == nullptr || data == nullptr) {
        return;
    }
    mLabel->mScene = mScene;
    // The text bytes follow the fixed part of the record. With textLength 0 the actions start at
    // that same offset, so the record must not be read as text then.
    mLabel->SetText(data->textLength != 0 ? RecordAt<const char>(data, sizeof(ButtonData)) : "");
    mLabel->SetColor(0xFFFFFFFFu);
    mLabel->SetParentControl(this);
    mLabel->SetTextAlignment(static_cast<HoriAlignment>(data->horiAlignment),
                             static_cast<VertAlignment>(data->vertAlignment));
    mLabel->SetScale(data->textScaleX, data->textScaleY);
    mLabel->SetFont(data->fontID);
    mLabel->SetSize(GetSize());
}

Button::Button() : Control(nullptr, nullptr, nullptr) {
    ButtonData* record = support::NewRecord<ButtonData>(kTagButton);
    mData = record != nullptr ? &record->header : nullptr;
    mOwnsData = true;
    MakeLabel();
    if (mLabel != nullptr) {
        mLabel->SetText("");
        mLabel->SetColor(0xFFFFFFFFu);
        mLabel->SetSize(GetSize());
    }
}

Button::~Button() {
    // The label is deleted only while it is still listed as a child. The lookup compares pointers
    // without following them, so a label already taken out of the list is left alone.
    if (mLabel != nullptr && mControls.IndexOf(mLabel) >= 0) {
        RemoveControl(mLabel);
        DodovDelete(mLabel);
    }
    mLabel = nullptr;
    // Only the default constructor sets this flag here; a record passed in by the caller is not
    // freed.
    if (mOwnsData) {
        DODOV_FREE(mData);
        mData = nullptr;
    }
    mOnClick.Clear();
}

void Button::MakeLabel() {
    mLabel = DodovNew<Label>();
    if (mLabel != nullptr) {
        // A touch-only hit test skips the label, so a press on the text lands on the button.
        mLabel->mTouchEnabled = false;
        AddControl(mLabel);
    }
}

// The cast relies on the header sitting at the very start of ButtonData.
ButtonData* Button::Record() const {
    return reinterpret_cast<ButtonData*>(mData);
}

int Button::SetText(const char* key) {
    return SetText(UTF8String(key));
}

int Button::SetText(const UTF8String& key) {
    if (mLabel != nullptr) {
        mLabel->mScene = mScene;
        mLabel->SetText(key);
    }
    return RESULT_OK;
}

int Button::SetFont(const char* name) {
    if (mLabel != nullptr) {
        mLabel->mScene = mScene;
        mLabel->SetFont(name);
    }
    return RESULT_OK;
}

int Button::SetTextColor(unsigned color) {
    if (mLabel != nullptr) {
        mLabel->SetColor(color);
    }
    return RESULT_OK;
}

unsigned Button::GetTextColor() const {
    return mLabel != nullptr ? mLabel->GetColor() : 0u;
}

int Button::SetTextScale(float x, float y) {
    return mLabel != nullptr ? mLabel->SetScale(x, y) : RESULT_OK;
}

int Button::SetTextAlignment(HoriAlignment hori, VertAlignment vert) {
    if (mLabel != nullptr) {
        mLabel->SetParentControl(this);
        mLabel->SetTextAlignment(hori, vert);
    }
    return RESULT_OK;
}

int Button::SetDefaultTexture(const char* name) {
    if (mScene == nullptr || mData == nullptr) {
        return RESULT_FAILED;
    }
    Record()->defaultTextureID = mScene->GetTextureID(name);
    return RESULT_OK;
}

int Button::SetDownTexture(const char* name) {
    if (mScene == nullptr || mData == nullptr) {
        return RESULT_FAILED;
    }
    Record()->downTextureID = mScene->GetTextureID(name);
    return RESULT_OK;
}

void Button::UpdateLabel() {
    if (mLabel != nullptr) {
        mLabel->SetSize(GetSize());
    }
}

void Button::SetSize(const VectorMath::Vector2& size) {
    // The base writes the new size first because UpdateLabel reads it back through GetSize.
    Control::SetSize(size);
    UpdateLabel();
}

int Button::SetParentControl(Control* parent) {
    // The base stores the new parent and scene before the label is attached again, so the label
    // sees the button's new scene.
    Control::SetParentControl(parent);
    if (mLabel != nullptr) {
        mLabel->SetParentControl(this);
    }
    return RESULT_OK;
}

Control* Button::Clone() {
    Button* copy = DodovNew<Button>();
    if (copy == nullptr || copy->mData == nullptr) {
        DodovDelete(copy);
        return nullptr;
    }
    if (mData != nullptr) {
        // Only the fixed part is copied. The text and actions behind it stay with the source, so
        // both counts are zeroed to keep readers from looking for them; the copy therefore runs no
        // record actions on a click.
        std::memcpy(copy->mData, mData, sizeof(ButtonData));
        copy->mData->dataSize = sizeof(ButtonData);
        copy->Record()->textLength = 0;
        copy->Record()->numActions = 0;
    }
    support::AttachClone(this, copy);
    copy->mState = mState;
    if (mLabel != nullptr && copy->mLabel != nullptr && mLabel->mData != nullptr) {
        std::memcpy(copy->mLabel->mData, mLabel->mData, sizeof(LabelData));
        copy->mLabel->mData->dataSize = sizeof(LabelData);
        // The label's text bytes are not copied either; SetText below supplies them.
        reinterpret_cast<LabelData*>(copy->mLabel->mData)->textLength = 0;
        copy->mLabel->mScene = mScene;
        copy->mLabel->SetText(mLabel->GetText());
        copy->mLabel->SetSize(copy->GetSize());
    }
    return copy;
}

bool Button::OnPointsDown(Point*, int) {
    if (!mTouchEnabled || !mEnabled) {
        return false;
    }
    mState = 1;
    return true;
}

bool Button::OnPointsMove(Point* points, int count) {
    if (!mTouchEnabled || !mEnabled) {
        return false;
    }
    const VectorMath::Vector2& size = GetSize();
    // One point outside cancels the press, and sliding back in does not restore it. Edges count as
    // inside: for a 100 by 40 button, (100, 40) keeps the press and (101, 10) ends it.
    for (int i = 0; i < count && mState != 0; ++i) {
        if (points[i].x < 0.0f || points[i].x > size.x || points[i].y < 0.0f ||
            points[i].y > size.y) {
            mState = 0;
        }
    }
    return true;
}

bool Button::OnPointsUp(Point*, int) {
    // Read before the handlers run, so a handler that disables the button does not change the
    // return value.
    const bool handled = mTouchEnabled && mEnabled;
    if (handled && mState == 1) {
        mOnClick(this, 0);
        View* view = dynamic_cast<View*>(GetParentView());
        if (view != nullptr && mData != nullptr) {
            const ButtonData* r = Record();
            // Actions are packed one after another behind the text. With textLength 6 the first
            // starts 6 bytes past the fixed part, and each action's dataSize gives the distance to
            // the next.
            const ActionData* action =
                RecordAt<const ActionData>(r, sizeof(ButtonData) + r->textLength);
            for (uint32_t i = 0; i < r->numActions; ++i) {
                view->ProcessAction(this, action);
                action = RecordAt<const ActionData>(action, action->dataSize);
            }
        }
    }
    mState = 0;
    return handled;
}

void Button::Draw(Graphics* graphics) {
    if (!mEnabled || mData == nullptr) {
        return;
    }
    const ButtonData* r = Record();
    const VectorMath::Vector2& size = GetSize();
    // Repeated on every draw so that a size written straight into the record also reaches the
    // label.
    UpdateLabel();
    graphics->PushMatrix(GetTransform());
    support::DrawSceneTexture(graphics, mScene,
                              mState != 0 ? r->downTextureID : r->defaultTextureID, 0.0f, 0.0f,
                              size.x, size.y, mState != 0 ? r->downColor : r->defaultColor);
    // Popped before the base draws, because Control::Draw pushes the same transform again for the
    // children and it would otherwise apply twice.
    graphics->PopMatrix();
    Control::Draw(graphics);
}

}  // namespace Dodov
