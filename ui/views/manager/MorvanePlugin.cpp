/*
 * The record's tag decides both ends of an arc's life: CreateControl builds one for that tag, and
 * DestroyControl deletes a control only when its data carries it.
 */
#include "ui/views/manager/MorvanePlugin.h"

#include "ui/runtime/MemoryManager.h"
#include "ui/views/manager/ArcControl.h"

Dodov::Control* MorvanePlugin::CreateControl(Dodov::Scene* scene, const Dodov::ControlData* record,
                                             Dodov::Control* parent) {
    // The size is checked before the cast, since reading a shorter record as ArcData would run
    // past its end.
    if (record == nullptr || record->fourCC != kTagArc || record->dataSize < sizeof(ArcData)) {
        return nullptr;
    }
    ArcControl* arc =
        Dodov::DodovNew<ArcControl>(scene, parent, reinterpret_cast<const ArcData*>(record));
    if (arc != nullptr) {
        arc->mRuntimeOwned = false;
    }
    return arc;
}

bool MorvanePlugin::DestroyControl(Dodov::Control* control) {
    if (control == nullptr || control->GetData() == nullptr ||
        control->GetData()->fourCC != kTagArc) {
        return false;
    }
    Dodov::DodovDelete(control);
    return true;
}
