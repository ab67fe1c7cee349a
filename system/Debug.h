#pragma once
// Empty debugging hooks that other subsystems call (texture loading, stage and fight handling).

class Debug final {
public:
    Debug() = default;
    // Does nothing.
    void Output(const char* format, ...) __attribute__((format(printf, 2, 3)));
};

// Does nothing.
void DumpMemStats(int tag, bool verbose);
