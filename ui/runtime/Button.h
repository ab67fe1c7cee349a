#pragma once
// A textured rectangle with a text label that, pressed and released without the pointer leaving
// it, raises its click event and runs its record's actions. Never masked.

#include <cstdint>

#include "ui/runtime/Control.h"
#include "ui/runtime/Event.h"
#include "ui/runtime/Font.h"

namespace Dodov {

class Label;
struct ButtonData;

class Button final : public Control {
public:
    Button(Scene* scene, Control* parent, const ButtonData* data);
    // A button with a record of its own and an empty label.
    Button();
    ~Button() override;

    int SetText(const char* key);
    int SetText(const UTF8String& key);
    int SetFont(const char* name);
    int SetTextColor(unsigned color);
    unsigned GetTextColor() const;
    int SetTextScale(float x, float y);
    int SetTextAlignment(HoriAlignment hori, VertAlignment vert);
    int SetDefaultTexture(const char* name);
    int SetDownTexture(const char* name);
    void UpdateLabel();
    Label* GetLabel() const { return mLabel; }
    int GetState() const { return mState; }

    void SetSize(const VectorMath::Vector2& size) override;
    int SetParentControl(Control* parent) override;
    Control* Clone() override;
    bool OnPointsDown(Point* points, int count) override;
    bool OnPointsUp(Point* points, int count) override;
    bool OnPointsMove(Point* points, int count) override;
    void Draw(Graphics* graphics) override;

    // Argument 0.
    Event<int> mOnClick;

private:
    ButtonData* Record() const;
    void MakeLabel();

    int32_t mState = 0;
    Label* mLabel = nullptr;
};

}  // namespace Dodov
