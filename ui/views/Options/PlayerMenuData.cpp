/*
 * Restores a column's cursor, scroll and submenu stack from a saved stack.
 */
#include "ui/views/Options/PlayerMenuData.h"

std::string PlayerMenuData::GetTrModeMenustackIni(MenuStackType* saved) {
    MenuStack = *saved;
    saved->clear();
    if (MenuStack.empty()) {
        return std::string();
    }
    const auto [selection, file] = MenuStack.back();
    Selection = selection;
    if (selection >= VisibleRows) {
        // Puts the cursor on the last visible row: selection 7 with 5 rows scrolls to 3.
        ScrollTop = selection - VisibleRows + 1;
    }
    MenuStack.pop_back();
    return file;
}
