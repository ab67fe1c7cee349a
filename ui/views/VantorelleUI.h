#pragma once
// The UI manager: the stack of screen handlers, their UI scenes and the messages between them.
// Embedded in the scene. Main thread only.

#include <string>

class UIHandler;

// TODO: minimal UI manager for the frame loop; the UI framework replaces it with the real
// manager (view table, handler stack, drawing, messages).
class VantorelleUI final {
public:
    // Drops the UI drawing queued for this frame.
    void ClearDrawing();
    // The handler on the stack whose view has that name, or null.
    UIHandler* GetActiveView(const std::string& view) const;
    // Back from an online fight to the menu that started it; with no such screen it only logs.
    void TEMPBackFromOldMenu();
};
