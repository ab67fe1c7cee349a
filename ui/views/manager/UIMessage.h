#pragma once
// UI messages: a 32-bit id and data whose type the id fixes, passed by value to a screen handler's
// PassMsg. The data belongs to the sender and lives only during the call, except for deferred
// messages, whose queue node owns a copy. The ids and their data are fixed across the game; the
// records below are the data of the ids that carry more than one value. Which type each id
// carries is one table, ui/views/manager/UIMessageData.h: build and read messages only through it.

#include <cstdint>
#include <string>

enum UIMessageId : uint32_t {
    UIMSG_STATUS_TEXT = 0,                  // text
    UIMSG_ANIMATE = 1,                      // text
    UIMSG_LOADING_DONE = 2,                 // text
    UIMSG_HIDE_ALL = 3,                     // none
    UIMSG_SHOW_MESSAGE = 4,                 // none
    UIMSG_COMMAND = 5,                      // text (a command word)
    UIMSG_LOBBY_UPDATE = 6,                 // UILobbyUpdate
    UIMSG_MAIN_MENU_MESSAGE = 7,            // text (localisation key)
    UIMSG_GALLERY_CLOSED = 8,               // none
    UIMSG_GALLERY_MUSIC = 9,                // text
    UIMSG_MAIN_MENU_REACTIVATE = 10,        // none
    UIMSG_MAIN_MENU_DEINIT = 11,            // none
    UIMSG_MAIN_MENU_RETURNING = 12,         // none
    UIMSG_PAUSE_NOTICE = 13,                // float
    UIMSG_PAUSE_TEXT = 14,                  // text
    UIMSG_RETURNED_TO_VIEW = 15,            // text: own name of the last handler removed
    UIMSG_TRAINING_DETAILS = 16,            // bool
    UIMSG_SET_LABEL = 17,                   // UIMessagePair: control, localisation key
    UIMSG_SET_LABEL_RAW = 18,               // UIMessagePair: control, text
    UIMSG_SET_HUD_LABEL_RAW = 19,           // UIMessagePair
    UIMSG_SET_HUD_SPRITE = 20,              // UIMessagePair: control, texture
    UIMSG_REMOTE_CHOICE = 21,               // text
    UIMSG_OBJECTIVE_SET_MAX = 22,           // int32_t
    UIMSG_OBJECTIVE_ADD = 23,               // text
    UIMSG_OBJECTIVE_UPDATE = 24,            // UIObjectiveText
    UIMSG_OBJECTIVE_COMPLETE = 25,          // UIObjectiveComplete
    UIMSG_OBJECTIVE_SET_TOP = 26,           // int32_t
    UIMSG_OBJECTIVE_SHOW_DETAILS = 27,      // bool
    UIMSG_OBJECTIVE_DETAIL_TEXT = 28,       // text
    UIMSG_OBJECTIVE_CLEAR = 29,             // none
    UIMSG_OBJECTIVE_SHOW_INPUT = 30,        // bool
    UIMSG_OBJECTIVE_INPUT_TEXT = 31,        // text
    UIMSG_OBJECTIVE_SHOW_EXPLANATION = 32,  // bool
    UIMSG_OBJECTIVE_EXPLANATION_TEXT = 33,  // text
    UIMSG_SCENE_LOADED = 34,                // Dodov::Scene*
    UIMSG_PREMATCH = 35,                    // int32_t
    UIMSG_WIN_DISPLAY = 36,                 // none
    UIMSG_ROUND_RESULT = 37,                // std::map<std::string, int>: result, life %
    UIMSG_STOP_POSTHUD = 38,                // none
    UIMSG_CLEAR_WIN_DISPLAY = 39,           // none
    UIMSG_HIDE_PLAYER_DATA = 40,            // none
    UIMSG_SCOREBOARD_UPDATE = 41,           // ignored
    UIMSG_SCOREBOARDREQUEST = 42,           // four int32_t
    UIMSG_LEADERBOARD_ENTRIES = 43,         // vector of list entries
    UIMSG_ROOM_ENTRIES = 44,                // vector of list entries
    UIMSG_SCORE_STATUS = 45,                // int32_t
    UIMSG_TIMER = 46,                       // UITimerMessage
    UIMSG_BANNER = 47,                      // UIMessagePair: banner kind, text
    UIMSG_BANNER_QUEUED = 48,               // UIMessagePair
    UIMSG_RESERVED_49 = 49,                 // none
    UIMSG_BANNER_2 = 50,                    // UIMessagePair
    UIMSG_TRAINING_HINTS = 51,              // bool
    UIMSG_HINT_TEXT = 52,                   // text
    UIMSG_RESET_VIEW_ANIMATION = 53,        // none
    UIMSG_LANGUAGE_CHANGED = 54,            // none
    UIMSG_TYPING_TEXT = 55,                 // record: on, text, typed, colour code
    UIMSG_CLOSE_MENU = 56,                  // none
    UIMSG_ARCADE_BANNERS = 57,              // record
    UIMSG_NEW_CHALLENGER = 58,              // none
    UIMSG_OVERLAY_TEXT = 59,                // text
    UIMSG_BETA_CHANGED = 60,                // none
};

// An id and data whose meaning the id fixes. Built with MakeUIMessage and read with
// UIMessageData (ui/views/UIMessageData.h), which check the data's type against the id.
struct UIMessage {
    uint32_t id = 0;
    const void* data = nullptr;
};

// Two strings: a name (control, banner kind) and a text.
struct UIMessagePair {
    std::string name;
    std::string text;
};

// A timer of the overlay by view name, and its value (0 hides it).
struct UITimerMessage {
    std::string name;
    int32_t value = 0;
};

struct UIObjectiveText {
    int32_t index = 0;
    std::string text;
};

struct UIObjectiveComplete {
    int32_t index = 0;
    bool complete = false;
};

struct UILobbyUpdate {
    int32_t kind = 0;
    int32_t value = 0;
};

// The scoreboard's request: filter (0 friends, 2 everyone, 4 around the
// player), request kind, first rank wanted, number of rows wanted.
struct UIScoreboardRequest {
    int32_t filter = 0;
    int32_t kind = 0;
    int32_t firstRank = 0;
    int32_t rows = 0;
};

// A text being typed and its highlighted part (first character and length).
struct UITypingText {
    bool on = false;
    std::string text;
    int32_t typed = 0;       // letters already typed, shown bright from there on
    int32_t colourCode = 0;  // 1 finished with mistakes, 2 failed, 3 perfect, else typing
};

// Records whose fields come with the screens that send them.
struct UIListEntries;

// The arcade banners' two lines; `tag` must be the program's platform application id.
struct UIArcadeBanners {
    uint32_t tag = 0;
    bool show = false;
    std::string line1;  // empty keeps the label's text, one blank empties it
    std::string line2;
    uint8_t alpha = 0;
};
