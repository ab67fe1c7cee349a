#pragma once
// Splits one text at whitespace, at bytes 0x80 and above, and at the given divider characters.
// Runs of dividers give no empty tokens; dividers are never tokens. Built, drained, dropped.

#include <string>
#include <vector>

class StringTokenizer final {
public:
    // Either argument may be null: no text gives no tokens, no dividers means the fixed rule only.
    StringTokenizer(const char* text, const char* dividers);

    bool HasMoreTokens() const;
    // The next token, advancing; "" without advancing when none is left. Valid while this lives.
    const char* NextToken();
    const char* PeekToken() const;
    bool IsTokenDivider(char c) const;

private:
    std::vector<std::string> mTokens;
    std::string mDividers;
    int mIndex = 0;
};
