#pragma once
// The mapping of an animation's channels onto copies of the controls it animates (clones): one
// control id per channel, and the name of each copied control to the id of its copy. Shared by
// the screen that made the copies and the animation instances playing on them.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "ui/runtime/Array.h"

namespace Dodov {

class RemapData final {
public:
    explicit RemapData(uint32_t channelCount);

    // The id of the copy of the control with that name; -1 when no copy has that name.
    int GetID(const std::string& name) const;

    Array<unsigned> mChannelIDs;
    std::map<std::string, int> mNameMap;
};

using RemapDataPtr = std::shared_ptr<RemapData>;

// A new remap data in runtime memory, returned there with its last holder.
RemapDataPtr MakeRemapData(uint32_t channelCount);

}  // namespace Dodov
