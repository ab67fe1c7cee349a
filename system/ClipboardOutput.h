#pragma once
// Clipboard output of important texts (error messages, lobby links, diagnostics) for the player
// to paste elsewhere, with an audible cue; on only with "-useclipboard" unless forced.

namespace Dodov {
class Label;
}  // namespace Dodov

// Copies `text` when clipboard output is on or `force`; with a scene, cues "WhiffedHit" when the
// clipboard took it and "20PercentHealthLeft" when it refused.
void CopyTextToClipboard(const char* text, bool force);
void CopyLabelToClipboard(Dodov::Label* first, Dodov::Label* second, bool force);
void CopyLabelToClipboard(Dodov::Label* label, const char* text, bool force);
void CopyLabelsToClipboard(Dodov::Label** labels, int count);
// No speech output on this platform.
void VisionImpairedTextOutputHelper(const wchar_t* text, int priority, bool interrupt);
