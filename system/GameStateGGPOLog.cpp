// The netcode log: coloured lines kept during online fights, drawn on screen on request and
// appended to online replay files.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "include_Z/Scene/Scene.h"
#include "render/DebugDraw.h"
#include "system/BufferedWriter.h"
#include "system/GameState.h"
#include "system/GameStateGGPO.h"

namespace GameState {

GGPOInfo ggpoInfo;

namespace {

// Leaves room for the prefix in LogMessage::text: at most 1027 characters of text, up to 19 for
// "[Frame N]" and the terminator make 1047 of 1056 bytes.
constexpr int kMessageBytes = 1028;
constexpr size_t kMaxPrintedLines = 11;

// Narrower than the test for adding lines: those kept during a sync test outside an online fight
// are not drawn.
bool InOnlineFightState() {
    return pScene != nullptr && pScene->IsOnlineFight() && pScene->mSceneState >= 4 &&
           pScene->mSceneState <= 6;
}

}  // namespace

void AddGGPOLogMessage(Color32BGRA colour, const char* format, ...) {
    if (pScene == nullptr || !(pScene->IsOnlineFight() || bGGPOSyncTest) ||
        pScene->mSceneState < 4 || pScene->mSceneState > 6) {
        return;
    }
    char text[kMessageBytes];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // The ring has a fixed capacity, so the oldest line must go before a new one is pushed.
    if (ggpoInfo.messages.full()) {
        ggpoInfo.messages.pop_front();
    }
    // The entry is pushed with empty text and then formatted in place in the ring.
    ggpoInfo.messages.push_back(LogMessage{colour, {}});
    LogMessage& line = ggpoInfo.messages.back();
    std::snprintf(line.text, sizeof line.text, "[Frame %d]%s", pScene->Fight().mFightFrameNumber,
                  text);
}

void ClearGGPOLogMessages() {
    ggpoInfo.messages.destroy();
}

const GGPOLog& GetGGPOLogMessages() {
    return ggpoInfo.messages;
}

void PrintGGPOLogMessages() {
    if (!InOnlineFightState()) {
        return;
    }
    const size_t count = ggpoInfo.messages.size();
    for (size_t line = 1; line <= count && line <= kMaxPrintedLines; ++line) {
        const LogMessage& message = ggpoInfo.messages[count - line];
        DebugDraw::PrintDropShadow(message.text, 16, 16 * static_cast<int>(line), message.colour, 1,
                                   5);
    }
}

void WriteGGPOLogMessages(BufferedWriter* writer) {
    // The scene state is not tested, so lines can still be written after the fight states have
    // ended, as long as the scene reports an online fight.
    if (ggpoInfo.messages.empty() || writer == nullptr || pScene == nullptr ||
        !pScene->IsOnlineFight()) {
        return;
    }
    static const char kHeader[] = "\n\nGGPO log:\n\n";
    // The size without the terminator, so no zero byte lands in the replay file.
    writer->Write(kHeader, sizeof kHeader - 1);
    for (const LogMessage& message : ggpoInfo.messages) {
        // Each text is at most one formatted line plus its frame prefix.
        writer->Write(message.text, static_cast<uint32_t>(std::strlen(message.text)));
        writer->Write("\n", 1);
    }
}

}  // namespace GameState
