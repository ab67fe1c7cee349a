#pragma once
// What the end-of-fight states keep between their frames: the rematch menu's progress
// (SceneQuickRestart.cpp), the last rematch decision and the online end of fight's logic
// (SceneOnlineFightEnd.cpp). One record per scene, so a new scene starts with none of an earlier
// one's menu. Main thread only.

#include "include_Z/Modes/EndOfFightChoices.h"
#include "include_Z/Modes/OnlineEndOfFight.h"

struct SceneFightEndMenus {
    // The rematch menu; reset on each entry of SCENE_QUICK_RESTART.
    struct QuickRestart {
        EndOfFightChoices choices;
        float fade = 0.0f;
        bool keepMusic = false;
        bool shortcutDone = false;
        // Both chosen and "Chosen" written; the menu views are closing.
        bool settled = false;
        int closingFrames = 0;
        // Online: the menu is told once of the opponent's choice or of the link's loss, and once
        // of the timer running out.
        bool needSendMessage = true;
        bool needSendTimerMessage = true;
        int timerFrames = 0;
        bool statsRecorded = false;
    };
    QuickRestart quickRestart;
    // The last resolution's rematch flag: nobody chose to leave.
    bool rematch = false;
    OnlineEndOfFight onlineEnd;
};
