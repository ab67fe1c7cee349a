#pragma once
// The one table of what each UI message id carries, and the only way to build and read message
// data. A sender builds a message with MakeUIMessage<id>(data), which takes only the id's type; a
// screen reads it with UIMessageData<T>(message), which answers null when the message's id carries
// another type (logged: a sender and a screen disagree) or no data was sent. Reading a type no id
// carries does not compile. The data still belongs to the sender and lives only during the call
// (ui/views/UIMessage.h). An id's type changes here and nowhere else. A type marked
// UIMessageMutable (a loaded UI scene, which the screen that waits for it goes on to change) is
// sent and read without const; every other type is read-only for the screen.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <utility>

#include "ui/views/manager/UIMessage.h"

namespace Dodov {
class Scene;
}

template <class T>
struct UIMessageCarries {
    using Type = T;
};

// The types a screen may change through the message: the sender hands it a mutable object.
template <class T>
struct UIMessageMutable : std::false_type {};
template <>
struct UIMessageMutable<Dodov::Scene> : std::true_type {};

// What UIMessageData<T> answers and MakeUIMessage takes.
template <class T>
using UIMessagePointer = std::conditional_t<UIMessageMutable<T>::value, T*, const T*>;
template <class T>
using UIMessageReference = std::conditional_t<UIMessageMutable<T>::value, T&, const T&>;

// Undefined for an id outside the table.
template <uint32_t Id>
struct UIMessageDataOf;

template <>
struct UIMessageDataOf<UIMSG_STATUS_TEXT> : UIMessageCarries<std::string> {};
template <>
struct UIMessageDataOf<UIMSG_ANIMATE> : UIMessageCarries<std::string> {};
template <>
struct UIMessageDataOf<UIMSG_LOADING_DONE> : UIMessageCarries<std::string> {};
template <>
struct UIMessageDataOf<UIMSG_HIDE_ALL> : UIMessageCarries<void> {};
template <>
struct UIMessageDataOf<UIMSG_SHOW_MESSAGE> : UIMessageCarries<void> {};
template <>
struct UIMessageDataOf<UIMSG_COMMAND> : UIMessageCarries<std::string> {};
template <>
struct UIMessageDataOf<UIMSG_LOBBY_UPDATE> : UIMessageCarries<UILobbyUpdate> {};
template <>
struct UIMessageDataOf<UIMSG_MAIN_MENU_MESSAGE> : UIMessageCarries<std::string> {};
template <>
struct UIMessageDataOf<UIMSG_GALLERY_CLOSED> : UIMessageCarries<void> {};
template <>
struct UIMessageDataOf<UIMSG_GALLERY_MUSIC> : UIMessageCarries<std::string> {};
template <>
struct UIMessageDataOf<UIMSG_MAIN_MENU_REACTIVATE> : UIMessageCarries<void> {};
template <>
struct UIMessageDataOf<UIMSG_MAIN_MENU_DEINIT> : UIMessageCarries<void> {};
template <>
struct UIMessageDataOf<UIMSG_MAIN_MENU_RETURNING> : UIMessageCarries<void> {};
template <>
struct UIMessageDataOf<UIMSG_PAUSE_NOTICE> : UIMessageCarries<float> {};
template <>
struct UIMessageDataOf<UIMSG_PAUSE_TEXT> : UIMessageCarries<std::string> {};
template <>
struct UIMessageDataOf<UIMSG_RETURNED_TO_VIEW> : UIMessageCarries<std::string> {};
template <>
struct UIMessageDataOf<UIMSG_TRAINING_DETAILS> : UIMessageCarries<bool> {};
template <>
struct UIMessageDataOf<UIMSG_SET_LABEL> : UIMessageCarries<UIMessagePair> {};
template <>
struct UIMessageDataOf<UIMSG_SET_LABEL_RAW> : UIMessageCarries<UIMessagePair> {};
template <>
struct UIMessageDataOf<UIMSG_SET_HUD_LABEL_RAW> : UIMessageCarries<UIMessagePair> {};
template <>
struct UIMessageDataOf<UIMSG_SET_HUD_SPRITE> : UIMessageCarries<UIMessagePair> {};
template <>
struct UIMessageDataOf<UIMSG_REMOTE_CHOICE> : UIMessageCarries<std::string> {};
template <>
struct UIMessageDataOf<UIMSG_OBJECTIVE_SET_MAX> : UIMessageCarries<int32_t> {};
template <>
struct UIMessageDataOf<UIMSG_OBJECTIVE_ADD> : UIMessageCarries<std::string> {};
template <>
struct UIMessageDataOf<UIMSG_OBJECTIVE_UPDATE> : UIMessageCarries<UIObjectiveText> {};
template <>
struct UIMessageDataOf<UIMSG_OBJECTIVE_COMPLETE> : UIMessageCarries<UIObjectiveComplete> {};
template <>
struct UIMessageDataOf<UIMSG_OBJECTIVE_SET_TOP> : UIMessageCarries<int32_t> {};
template <>
struct UIMessageDataOf<UIMSG_OBJECTIVE_SHOW_DETAILS> : UIMessageCarries<bool> {};
template <>
struct UIMessageDataOf<UIMSG_OBJECTIVE_DETAIL_TEXT> : UIMessageCarries<std::string> {};
template <>
struct UIMessageDataOf<UIMSG_OBJECTIVE_CLEAR> : UIMessageCarries<void> {};
template <>
struct UIMessageDataOf<UIMSG_OBJECTIVE_SHOW_INPUT> : UIMessageCarries<bool> {};
template <>
struct UIMessageDataOf<UIMSG_OBJECTIVE_INPUT_TEXT> : UIMessageCarries<std::string> {};
template <>
struct UIMessageDataOf<UIMSG_OBJECTIVE_SHOW_EXPLANATION> : UIMessageCarries<bool> {};
template <>
struct UIMessageDataOf<UIMSG_OBJECTIVE_EXPLANATION_TEXT> : UIMessageCarries<std::string> {};
template <>
struct UIMessageDataOf<UIMSG_SCENE_LOADED> : UIMessageCarries<Dodov::Scene> {};
template <>
struct UIMessageDataOf<UIMSG_PREMATCH> : UIMessageCarries<int32_t> {};
template <>
struct UIMessageDataOf<UIMSG_WIN_DISPLAY> : UIMessageCarries<void> {};
template <>
struct UIMessageDataOf<UIMSG_ROUND_RESULT> : UIMessageCarries<std::map<std::string, int>> {};
template <>
struct UIMessageDataOf<UIMSG_STOP_POSTHUD> : UIMessageCarries<void> {};
template <>
struct UIMessageDataOf<UIMSG_CLEAR_WIN_DISPLAY> : UIMessageCarries<void> {};
template <>
struct UIMessageDataOf<UIMSG_HIDE_PLAYER_DATA> : UIMessageCarries<void> {};
template <>
struct UIMessageDataOf<UIMSG_SCOREBOARD_UPDATE> : UIMessageCarries<void> {};
template <>
struct UIMessageDataOf<UIMSG_SCOREBOARDREQUEST> : UIMessageCarries<UIScoreboardRequest> {};
template <>
struct UIMessageDataOf<UIMSG_LEADERBOARD_ENTRIES> : UIMessageCarries<UIListEntries> {};
template <>
struct UIMessageDataOf<UIMSG_ROOM_ENTRIES> : UIMessageCarries<UIListEntries> {};
template <>
struct UIMessageDataOf<UIMSG_SCORE_STATUS> : UIMessageCarries<int32_t> {};
template <>
struct UIMessageDataOf<UIMSG_TIMER> : UIMessageCarries<UITimerMessage> {};
template <>
struct UIMessageDataOf<UIMSG_BANNER> : UIMessageCarries<UIMessagePair> {};
template <>
struct UIMessageDataOf<UIMSG_BANNER_QUEUED> : UIMessageCarries<UIMessagePair> {};
template <>
struct UIMessageDataOf<UIMSG_RESERVED_49> : UIMessageCarries<void> {};
template <>
struct UIMessageDataOf<UIMSG_BANNER_2> : UIMessageCarries<UIMessagePair> {};
template <>
struct UIMessageDataOf<UIMSG_TRAINING_HINTS> : UIMessageCarries<bool> {};
template <>
struct UIMessageDataOf<UIMSG_HINT_TEXT> : UIMessageCarries<std::string> {};
template <>
struct UIMessageDataOf<UIMSG_RESET_VIEW_ANIMATION> : UIMessageCarries<void> {};
template <>
struct UIMessageDataOf<UIMSG_LANGUAGE_CHANGED> : UIMessageCarries<void> {};
template <>
struct UIMessageDataOf<UIMSG_TYPING_TEXT> : UIMessageCarries<UITypingText> {};
template <>
struct UIMessageDataOf<UIMSG_CLOSE_MENU> : UIMessageCarries<void> {};
template <>
struct UIMessageDataOf<UIMSG_ARCADE_BANNERS> : UIMessageCarries<UIArcadeBanners> {};
template <>
struct UIMessageDataOf<UIMSG_NEW_CHALLENGER> : UIMessageCarries<void> {};
template <>
struct UIMessageDataOf<UIMSG_OVERLAY_TEXT> : UIMessageCarries<std::string> {};
template <>
struct UIMessageDataOf<UIMSG_BETA_CHANGED> : UIMessageCarries<void> {};

template <uint32_t Id>
using UIMessageDataType = typename UIMessageDataOf<Id>::Type;

namespace ui_message_detail {

constexpr uint32_t kIdCount = UIMSG_BETA_CHANGED + 1;

// One address per type: the table below compares them at run time without RTTI.
template <class T>
struct Tag {
    static constexpr char kId = 0;
};

template <uint32_t... Id>
constexpr std::array<const char*, sizeof...(Id)> Tags(std::integer_sequence<uint32_t, Id...>) {
    return {{&Tag<UIMessageDataType<Id>>::kId...}};
}

template <class T, uint32_t... Id>
constexpr bool Carried(std::integer_sequence<uint32_t, Id...>) {
    return (std::is_same_v<T, UIMessageDataType<Id>> || ...);
}

// Every id's type; instantiating it fails when an id has no row.
inline constexpr std::array<const char*, kIdCount> kTags =
    Tags(std::make_integer_sequence<uint32_t, kIdCount>());

template <class T>
inline constexpr bool kCarried = Carried<T>(std::make_integer_sequence<uint32_t, kIdCount>());

// Logs one line naming the id whose data was asked for as the wrong type.
void LogRefused(uint32_t id);

}  // namespace ui_message_detail

// A message of `Id` with `data`, which the sender keeps alive during the call.
template <uint32_t Id>
UIMessage MakeUIMessage(UIMessageReference<UIMessageDataType<Id>> data) {
    static_assert(!std::is_void_v<UIMessageDataType<Id>>, "this id carries no data");
    return UIMessage{Id, &data};
}

template <uint32_t Id>
UIMessage MakeUIMessage() {
    static_assert(std::is_void_v<UIMessageDataType<Id>>, "this id carries data");
    return UIMessage{Id, nullptr};
}

// The message's data as T, or null: another type for its id (logged), an unknown id (logged) or
// no data.
template <class T>
UIMessagePointer<T> UIMessageData(const UIMessage& message) {
    static_assert(ui_message_detail::kCarried<T>, "no UI message id carries this type");
    if (message.id >= ui_message_detail::kIdCount ||
        ui_message_detail::kTags[message.id] != &ui_message_detail::Tag<T>::kId) {
        ui_message_detail::LogRefused(message.id);
        return nullptr;
    }
    // The one place message data changes type; a mutable type was sent as a mutable object.
    return static_cast<UIMessagePointer<T>>(const_cast<void*>(message.data));
}
