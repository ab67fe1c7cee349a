#pragma once
// A UI screen that only knows its name and hands every message it hears to the test.

#include <functional>
#include <string>
#include <utility>

#include "include_Z/Character/ZInput.h"
#include "ui/views/UIHandler.h"

class RecordingView final : public UIHandler {
public:
    using Listener = std::function<void(const UIMessage&)>;
    RecordingView(const std::string& name, Listener listener)
        : UIHandler(nullptr, nullptr), mListener(std::move(listener)) {
        mName = name;
    }
    void OnAnimationEnded(void*, uint32_t) override {}
    void OnAnimationFirstFrame(void*, uint32_t) override {}
    void Update(ZInput*) override {}
    void PassMsg(UIMessage message) override {
        if (mListener) {
            mListener(message);
        }
    }

private:
    Listener mListener;
};
