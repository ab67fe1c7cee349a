#pragma once
// What the online manager's source files share: the notice and result names, the hooks and a
// few small rules. Included by NetworkManager*.cpp only.

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "system/Network/NetworkCommon.h"
#include "system/Network/NetworkManagerHooks.h"
#include "system/Network/TrueSkillCalculator.h"

namespace network_manager_detail {

using NetworkCommon::NETWORK_NOTICE_CONNECTION_INFO;
using NetworkCommon::NETWORK_NOTICE_FINAL_SETUP_DONE;
using NetworkCommon::NETWORK_NOTICE_NONE;
using NetworkCommon::NETWORK_NOTICE_OPPONENT_JOINED;
using NetworkCommon::NETWORK_NOTICE_PING_ACCEPTED;
using NetworkCommon::NETWORK_NOTICE_PING_DECLINED;
using NetworkCommon::NETWORK_NOTICE_RESULT_POSTED;
using NetworkCommon::NETWORK_NOTICE_SHUTDOWN_COMPLETE;
using NetworkCommon::NETWORK_NOTICE_TASK_FAILED;
using NetworkCommon::NETWORK_RESULT_NOT_INITIALIZED;
using NetworkCommon::NETWORK_RESULT_OK;
using NetworkCommon::NETWORK_RESULT_WAITING;

constexpr double kTrueSkillToScore = 1000.0;
// Frames of the end-of-fight wait after the result was posted.
constexpr int kEoFWaitFrames = 60;
// Frames counted in the waiting-to-start statuses before character select.
constexpr int kStartFrames = 5;
// The lobby option code that hides the lobby's ping-confirmation display.
constexpr int kLobbyPingOptionCode = 36;

inline NetworkManagerHooks& Hooks() {
    return NetworkManagerHooks::Get();
}

inline bool InRange(int value, int low, int high) {
    return value >= low && value <= high;
}

// The settings file's decimal integer: 0 when the word is not a number.
inline int ParseInt(const char* word) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(word, &end, 10);
    if (end == word || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) {
        return 0;
    }
    return static_cast<int>(value);
}

inline int ScoreOf(const TrueSkillRating& rating) {
    return static_cast<int>((rating.mean - 3.0 * rating.deviation) * kTrueSkillToScore);
}

}  // namespace network_manager_detail
