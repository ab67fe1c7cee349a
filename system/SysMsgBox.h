#pragma once
// The platform's system message box. This platform has none: it takes its text and shows
// nothing. Main thread only.

class SysMsgBox final {
public:
    // Takes the text key of the message; true.
    bool SetText(const char* key, bool);
    // Would show the box and give the chosen button; false, `result` left alone.
    bool Do(int* result);
    void abort() {}
    // A text was handed over.
    bool HasText() const { return mHasText; }

private:
    bool mHasText = false;
};
