#pragma once
// The tutorials or trials table of contents ("TrainingMode_TOC_New", "TrainingMode_TOC_Trials"):
// at most four columns at once under their timelines' icons; Medium Kick leaves as Select and
// Escape do.

#include "ui/views/UITocHandlerBase.h"

class UITrainingTOCHandler final : public UITocHandlerBase {
public:
    UITrainingTOCHandler(const UIScreenContext& context, Dodov::View* view, bool trials,
                         ScreenShell& shell, MenuQueries& menus, TocQueries& tocs,
                         PlatformQueries& platform)
        : UITocHandlerBase(context, view, TocLayout::Kind::Training, trials, shell, menus, tocs,
                           platform) {}
};
