#pragma once
// Checks a whole UI scene block before the runtime follows any of its records: every offset,
// size and count must stay inside the block and inside the record that holds it, every
// variable-size record must be at least as large as its fixed part (so walks always advance),
// records must start on 4-byte boundaries (the runtime reads them as 32-bit fields), and names
// and file names must end inside their fields. The magic and version are the caller's checks.

#include <cstddef>
#include <cstdint>
#include <string>

namespace Dodov {

class SceneValidator final {
public:
    // Deepest nesting of child records accepted inside a view.
    static constexpr int kMaxDepth = 64;
    // Pages a font may have (one picture each).
    static constexpr uint32_t kMaxFontPages = 256;

    // True when the block can be used as a scene; otherwise false with the first fault found.
    static bool Validate(const unsigned char* block, size_t length, std::string* reason);
};

}  // namespace Dodov
