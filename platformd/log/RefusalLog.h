#pragma once
// What a process refused of its outside input (a file, a packet, a request) and why. The first
// refusal of each cause writes one line, "refused: <cause>: <what> (logged once; later ones are
// counted)", to standard error and to the process's sink (the game's run log); later refusals of
// that cause are only counted, so a flood cannot fill the log or cost more than a lookup. A cause
// is a short fixed text ("a lobby message from a non-host"); what changes from one refusal to the
// next (a length, a sender, a file name) goes in the detail, which is formatted only when written.
// Past kMaxCauses distinct causes, new ones are counted together and not written.
//
// The game and its platform layer share one log, theRefusalLog, whose sink the game points at its
// run log; the service keeps one per instance and writes standard error only. Any thread: calls are
// serialised by the log's lock, and the sink runs under it.

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

class RefusalLog final {
public:
    // Receives each written line, without its line break.
    using Sink = void (*)(const char* line);
    static constexpr size_t kMaxCauses = 256;

    // `prefix` starts every line ("platformd: "); it may be empty.
    explicit RefusalLog(std::string prefix);
    RefusalLog(const RefusalLog&) = delete;
    RefusalLog& operator=(const RefusalLog&) = delete;

    // Counts one refusal of `cause`; true when this one was written (the first of its cause).
    bool Note(std::string_view cause, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    bool Note(std::string_view cause);

    // Refusals of `cause` so far, written or not.
    size_t Count(std::string_view cause) const;
    // Refusals that came past kMaxCauses distinct causes.
    size_t Uncounted() const;

    // Where lines go besides standard error; null for standard error only.
    void SetSink(Sink sink);
    // Forgets every count, so each cause is written again once (a test starting afresh).
    void Reset();

private:
    // Counts one refusal; true when it is the first of its cause (and so is written).
    bool Tally(std::string_view cause);
    void Write(std::string_view cause, const char* detail);

    const std::string mPrefix;
    mutable std::mutex mMutex;
    std::map<std::string, size_t, std::less<>> mCounts;
    size_t mUncounted = 0;
    Sink mSink = nullptr;
};

// The game's log (game libraries and the platform layer); its lines start "vantorelle: ".
extern RefusalLog theRefusalLog;
