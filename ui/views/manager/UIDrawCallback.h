#pragma once
// A UI part drawn by code after the UI runtime each frame. The UI manager holds only weak
// references; the owner keeps the callback alive as long as it wants it drawn.

class UIDrawCallback {
public:
    virtual ~UIDrawCallback() = default;
    virtual void Draw() const = 0;
};
