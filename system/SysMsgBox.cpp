/*
 * Stands in for a message box, remembering only whether a key was given.
 */
#include "system/SysMsgBox.h"

bool SysMsgBox::SetText(const char* key, bool) {
    mHasText = key != nullptr;
    return true;
}

bool SysMsgBox::Do(int*) {
    return false;
}
