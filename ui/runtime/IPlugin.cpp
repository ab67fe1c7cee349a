/*
 * Lets a plug-in that overrides nothing decline each record and control.
 */
#include "ui/runtime/IPlugin.h"

namespace Dodov {

Control* IPlugin::CreateControl(Scene*, const ControlData*, Control*) {
    return nullptr;
}
bool IPlugin::DestroyControl(Control*) {
    return false;
}

}  // namespace Dodov
