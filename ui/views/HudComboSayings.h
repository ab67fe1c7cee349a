#pragma once
// The combo sayings: a text file of one saying per line, "<threshold> <words...>", '#' starting
// a comment, blank lines skipped; words are divided by white space and by bytes from 0x80 up
// (which are dropped) and joined again with single blanks. A first token that is not a number
// gives threshold 0. Thresholds are expected ascending: a final hit count picks the last saying
// whose threshold it reaches (the first whose successor is above it). Plain data, no UI.

#include <string>
#include <vector>

class HudComboSayings final {
public:
    struct Saying {
        int threshold = 0;
        std::string text;
    };

    // Replaces the list with the sayings of `text` (the whole file).
    void Parse(const std::string& text);
    // The saying for `hits`, and its index in *index (-1 for none): " " when the list is empty
    // or `hits` is below the first threshold.
    std::string Quip(int hits, int* index) const;
    const std::vector<Saying>& Sayings() const { return mSayings; }

private:
    std::vector<Saying> mSayings;
};
