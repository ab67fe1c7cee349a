#pragma once
// Opens a news item's link in the platform overlay: a web page, or the store page of an
// application id. Both do nothing without the platform's friends interface. Main thread only.

#include <string>

class WWWUtil final {
public:
    static void OpenURL(const std::string& url);
    // `appId` is read as a decimal signed 32-bit number (leading blanks and a sign allowed, up to
    // the first non-digit); text with no digits or a number outside 32 bits opens nothing.
    static void OpenStore(const std::string& appId);
    // The number OpenStore would open; false when it opens nothing.
    static bool ParseStoreId(const std::string& appId, int* id);
};
