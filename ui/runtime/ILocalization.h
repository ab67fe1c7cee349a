#pragma once
// The localisation interface handed to every scene: texts of labels and buttons are keys looked
// up through it. A key the table does not know comes back unchanged.

#include "ui/runtime/UTF8String.h"

namespace Dodov {

class ILocalization {
public:
    virtual ~ILocalization() = default;
    virtual UTF8String GetUTF8String(UTF8String key) = 0;
    // The key's text with its placeholders {1}.. filled from the arguments.
    virtual UTF8String GetFormattedUTF8String(const char* key, int argc, char** argv) = 0;
};

}  // namespace Dodov
