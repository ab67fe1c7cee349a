/*
 * Turns the text of a sayings file into thresholds with phrases, then picks one phrase for a final
 * hit count. Parse keeps the rows in file order without sorting, and Quip walks them from the
 * front, so a row out of ascending order can hide those behind it.
 */
#include "ui/views/HudComboSayings.h"

#include <cstdio>

#include "system/StringTokenizer.h"

void HudComboSayings::Parse(const std::string& text) {
    mSayings.clear();
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(at, end - at);
        // If the last line has no newline, this steps one past the text's size, which ends the
        // loop.
        at = end + 1;
        const size_t hash = line.find('#');
        if (hash != std::string::npos) {
            line.resize(hash);
        }
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        StringTokenizer tokens(line.c_str(), nullptr);
        if (!tokens.HasMoreTokens()) {
            continue;
        }
        Saying saying;
        if (std::sscanf(tokens.NextToken(), "%d", &saying.threshold) != 1) {
            saying.threshold = 0;
        }
        while (tokens.HasMoreTokens()) {
            if (!saying.text.empty()) {
                saying.text += ' ';
            }
            saying.text += tokens.NextToken();
        }
        mSayings.push_back(saying);
    }
}

std::string HudComboSayings::Quip(int hits, int* index) const {
    *index = -1;
    if (mSayings.empty() || hits < mSayings.front().threshold) {
        return " ";
    }
    size_t i = 0;
    // With thresholds 3, 5 and 10, 7 hits stop at index 1.
    while (i + 1 < mSayings.size() && mSayings[i + 1].threshold <= hits) {
        ++i;
    }
    *index = static_cast<int>(i);
    return mSayings[i].text;
}
