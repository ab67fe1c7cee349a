#pragma once
// A savestate part that keeps a deep copy of one value of type T (for instance the fight's object
// storage). Its owner names the function that describes the value's content for the checksum:
// values only, never an address; and, for a value summed while it is copied in (through
// ContentWhileFilling), the function that gives that content from the copy instead.

#include <utility>

#include "include_Z/Modes/SaveState.h"

template <class T>
class SaveStateHeld final : public SaveState::Part {
public:
    using ContentFn = void (*)(const T& value, Fletcher32* sum);

    // `args` construct the held value.
    template <class... Args>
    explicit SaveStateHeld(ContentFn content, Args&&... args)
        : value(std::forward<Args>(args)...), mContent(content) {}
    // A value summed while it is copied in: `content` adds the rest (often nothing), `filling`
    // the content that the copy adds through ContentWhileFilling.
    template <class... Args>
    SaveStateHeld(ContentFn content, ContentFn filling, Args&&... args)
        : value(std::forward<Args>(args)...), mContent(content), mFilling(filling) {}

    void AddContent(Fletcher32* sum) const override { mContent(value, sum); }
    void AddContentOfFilling(Fletcher32* sum) const override {
        if (mFilling != nullptr) {
            mFilling(value, sum);
        }
    }

    T value;

private:
    ContentFn mContent;
    ContentFn mFilling = nullptr;
};
