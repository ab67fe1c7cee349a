/*
 * Chooses between two fixed build texts and derives the short form from the full one.
 */
#include "system/BuildStrings.h"

namespace {

constexpr const char* kRetailPrefix = "RETAIL-";
constexpr const char* kBetaBuild = "RETAIL-3.3.16";
constexpr const char* kReleaseBuild = "RETAIL-3.3.14";
constexpr unsigned kRetailPrefixLength = 7;

// Keeps the hand-written length equal to the prefix; otherwise the short string would start at the
// wrong character.
static_assert(kRetailPrefix[kRetailPrefixLength] == '\0', "prefix length");

}  // namespace

const char* GetBuildString(bool beta) {
    return beta ? kBetaBuild : kReleaseBuild;
}

const char* GetSimpleBuildString(bool beta) {
    return GetBuildString(beta) + kRetailPrefixLength;
}

const char* GetBuildTimestamp() {
    return "Wed Dec 22 00:59:47 2021";
}
