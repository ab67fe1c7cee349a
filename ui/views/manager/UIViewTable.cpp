/*
 * Keeps plain and parameterised rows in two separate maps, so the same view name can have one of
 * each.
 */
#include "ui/views/manager/UIViewTable.h"

#include "ui/views/manager/UIHandler.h"

void UIViewTable::Register(const std::string& viewName, Row row) {
    mRows[viewName] = std::move(row);
}

// The pointer leads into the map: it survives registering other names, but not Clear.
const UIViewTable::Row* UIViewTable::Find(const std::string& viewName) const {
    const auto it = mRows.find(viewName);
    return it == mRows.end() ? nullptr : &it->second;
}

void UIViewTable::RegisterParameterised(const std::string& viewName, ParamRow row) {
    mParamRows[viewName] = std::move(row);
}

const UIViewTable::ParamRow* UIViewTable::FindParameterised(const std::string& viewName) const {
    const auto it = mParamRows.find(viewName);
    return it == mParamRows.end() ? nullptr : &it->second;
}

void UIViewTable::Clear() {
    mRows.clear();
    mParamRows.clear();
}

UIViewTable& UIViewTable::Game() {
    static UIViewTable table;
    return table;
}
