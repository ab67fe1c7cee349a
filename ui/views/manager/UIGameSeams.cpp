/*
 * Fills the record that gives each screen family its answerer. The setters pass their argument
 * through one helper that swaps null for the family's default, so the getters can dereference
 * unchecked. They return the record itself for chaining and only borrow the objects, which must
 * outlive its use.
 */
#include "ui/views/manager/UIGameSeams.h"

#include "ui/views/manager/UISceneQueries.h"

namespace {

// T comes from the setter's parameter type, so a null HudQueries* yields HudQueries::None().
template <class T>
T* OrNone(T* answerer) {
    return answerer != nullptr ? answerer : &T::None();
}

}  // namespace

UIGameSeams UIGameSeams::Of(UISceneQueries& all) {
    UIGameSeams seams;
    // One object converts to each family's pointer type here, which needs the full definition of
    // UISceneQueries.
    seams.SetMenus(&all)
        .SetCharSelect(&all)
        .SetOptions(&all)
        .SetHud(&all)
        .SetTocs(&all)
        .SetOnline(&all)
        .SetPlatform(&all);
    return seams;
}

UIGameSeams& UIGameSeams::SetMenus(MenuQueries* menus) {
    mMenus = OrNone(menus);
    return *this;
}

UIGameSeams& UIGameSeams::SetCharSelect(CharSelectQueries* charSelect) {
    mCharSelect = OrNone(charSelect);
    return *this;
}

UIGameSeams& UIGameSeams::SetOptions(OptionsQueries* options) {
    mOptions = OrNone(options);
    return *this;
}

UIGameSeams& UIGameSeams::SetHud(HudQueries* hud) {
    mHud = OrNone(hud);
    return *this;
}

UIGameSeams& UIGameSeams::SetTocs(TocQueries* tocs) {
    mTocs = OrNone(tocs);
    return *this;
}

UIGameSeams& UIGameSeams::SetOnline(OnlineQueries* online) {
    mOnline = OrNone(online);
    return *this;
}

UIGameSeams& UIGameSeams::SetPlatform(PlatformQueries* platform) {
    mPlatform = OrNone(platform);
    return *this;
}
