#pragma once
// A plug-in makes controls of kinds the runtime does not know. A view offers every record with
// an unknown tag to the plug-ins in the order they were added; the first control returned is
// used. Controls the runtime did not make are handed back for destruction the same way. A plug-in
// reads its record only within the record's dataSize.

namespace Dodov {

class Control;
class Scene;
struct ControlData;

class IPlugin {
public:
    virtual ~IPlugin() = default;
    // Null when this plug-in does not handle the record.
    virtual Control* CreateControl(Scene* scene, const ControlData* record, Control* parent);
    // True when this plug-in destroyed the control.
    virtual bool DestroyControl(Control* control);
};

}  // namespace Dodov
