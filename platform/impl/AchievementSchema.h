#pragma once
// The achievements this application has on the platform, in the order the overlay lists them,
// each with the goal of its progress stat ("<name>_VAL", kept with the stats) or 0 when it has
// none. The display name is made from the name. Internal to the platform library.

#include <cstdint>
#include <string>

struct AchievementEntry {
    const char* name;
    int32_t goal;
};

class AchievementSchema final {
public:
    static const AchievementEntry* Begin();
    static const AchievementEntry* End();
    // "ACHIEVEMENT_THREADS_OF_FATE" -> "Threads Of Fate".
    static std::string DisplayName(const char* name);
};
