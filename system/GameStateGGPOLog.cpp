// The netcode log: coloured lines kept during online fights, drawn on screen on request and
// appended to online replay files.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>

#include "include_Z/Scene/Scene.h"
#include "render/DebugDraw.h"
#include "system/BufferedWriter.h"
#include "system/GameState.h"
#include "system/GameStateGGPO.h"

namespace GameState {

GGPOInfo ggpoInfo;

namespace {

constexpr int kMessageBytes = 1028;
constexpr int kMaxPrintedLines = 11;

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
    ggpoInfo.messages.push_back(
        LogMessage{colour, "[Frame " + std::to_string(pScene->mFightFrameNumber) + "]" + text});
}

void ClearGGPOLogMessages() {
    ggpoInfo.messages.clear();
}

const std::vector<LogMessage>& GetGGPOLogMessages() {
    return ggpoInfo.messages;
}

void PrintGGPOLogMessages() {
    if (!InOnlineFightState()) {
        return;
    }
    int line = 1;
    for (auto it = ggpoInfo.messages.rbegin();
         it != ggpoInfo.messages.rend() && line <= kMaxPrintedLines; ++it, ++line) {
        DebugDraw::PrintDropShadow(it->text.c_str(), 16, 16 * line, it->colour, 1, 5);
    }
}

void WriteGGPOLogMessages(BufferedWriter* writer) {
    if (ggpoInfo.messages.empty() || writer == nullptr || pScene == nullptr ||
        !pScene->IsOnlineFight()) {
        return;
    }
    static const char kHeader[] = "\n\nGGPO log:\n\n";
    writer->Write(kHeader, sizeof kHeader - 1);
    for (const LogMessage& message : ggpoInfo.messages) {
        // Each text is at most one formatted line plus its frame prefix.
        writer->Write(message.text.data(), static_cast<uint32_t>(message.text.size()));
        writer->Write("\n", 1);
    }
}

}  // namespace GameState
