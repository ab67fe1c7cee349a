#pragma once
// A UI screen that only knows its name and hands every message it hears to the test.

#include <functional>
#include <string>
#include <utility>

#include "ui/views/manager/UIHandler.h"

class RecordingView final : public UIHandler {
public:
    using Listener = std::function<void(const UIMessage&)>;
    RecordingView(const UIScreenContext& context, const std::string& name, Listener listener)
        : UIHandler(context, nullptr), mListener(std::move(listener)) {
        mName = name;
    }
    void PassMsg(UIMessage message) override {
        if (mListener) {
            mListener(message);
        }
    }

private:
    Listener mListener;
};
