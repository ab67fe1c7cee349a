#pragma once
// The game's plug-in for the UI runtime: it makes the arc controls of scene records tagged as
// arcs and destroys them again. No state.

#include "ui/runtime/IPlugin.h"

class MorvanePlugin final : public Dodov::IPlugin {
public:
    // Null for other tags and for arc records too short to hold an arc.
    Dodov::Control* CreateControl(Dodov::Scene* scene, const Dodov::ControlData* record,
                                  Dodov::Control* parent) override;
    // False for null and for controls that are not arcs.
    bool DestroyControl(Dodov::Control* control) override;
};
