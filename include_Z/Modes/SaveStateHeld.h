#pragma once
// A savestate part that keeps a deep copy of one value of type T (for instance the fight's object
// storage). Its owner names the function that describes the value's content for the checksum:
// values only, never an address.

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

    void AddContent(Fletcher32* sum) const override { mContent(value, sum); }

    T value;

private:
    ContentFn mContent;
};
