#pragma once
// The story-mode table of contents ("StoryMode_TOC"): every story timeline's shown nodes, all
// columns at once; the cursor starts on the last shown node of the leftmost column.

#include "ui/views/UITocHandlerBase.h"

class UIStoryModeTOCHandler final : public UITocHandlerBase {
public:
    UIStoryModeTOCHandler(const UIScreenContext& context, Dodov::View* view, ScreenShell& shell,
                          MenuQueries& menus, TocQueries& tocs, PlatformQueries& platform)
        : UITocHandlerBase(context, view, TocLayout::Kind::Story, false, shell, menus, tocs,
                           platform) {}
};
