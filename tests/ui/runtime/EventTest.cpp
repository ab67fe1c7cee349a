/*
 * Checks how an Event keeps its list of object and method pairs and how it behaves when handlers
 * change that list while being called. Listener writes each call to a shared log, so the log shows
 * both which handlers ran and in what order. Its flags make First edit the event from inside a
 * notification.
 */
#include "ui/runtime/Event.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Listener {
    void First(void*, int value) {
        log->push_back("first " + std::to_string(value));
        // Removes a handler still waiting for its turn and then the one now running, so the event
        // must cope with both during its walk.
        if (removeSecond) {
            event->RemoveHandler(this, &Listener::Second);
            event->RemoveHandler(this, &Listener::First);
        }
        // Runs at each notification, so the second one adds Third again. That repeat has no
        // effect, since a pair is held once.
        if (addThird) {
            event->AddHandler(this, &Listener::Third);
        }
    }
    void Second(void*, int value) { log->push_back("second " + std::to_string(value)); }
    void Third(void*, int value) { log->push_back("third " + std::to_string(value)); }

    std::vector<std::string>* log;
    Dodov::Event<int>* event;
    bool removeSecond = false;
    bool addThird = false;
};

TEST(Event, AddsEachObjectAndMethodOnce) {
    std::vector<std::string> log;
    Dodov::Event<int> event;
    Listener a{&log, &event};
    Listener b{&log, &event};
    event.AddHandler(&a, &Listener::Second);
    event.AddHandler(&a, &Listener::Second);
    // The same method on another object is a separate handler.
    event.AddHandler(&b, &Listener::Second);
    EXPECT_EQ(event.GetHandlerCount(), 2u);
    event(nullptr, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"second 1", "second 1"}));
    event.RemoveHandler(&a, &Listener::Second);
    EXPECT_EQ(event.GetHandlerCount(), 1u);
    // Removing a pair that is no longer there does nothing.
    event.RemoveHandler(&a, &Listener::Second);
    EXPECT_EQ(event.GetHandlerCount(), 1u);
}

TEST(Event, HandlersRemovedDuringANotificationAreNotCalledAfterwards) {
    std::vector<std::string> log;
    Dodov::Event<int> event;
    Listener l{&log, &event};
    l.removeSecond = true;
    event.AddHandler(&l, &Listener::First);
    event.AddHandler(&l, &Listener::Second);
    event(nullptr, 7);
    // Second was registered when the call began, yet it must not run once First has removed it.
    EXPECT_EQ(log, (std::vector<std::string>{"first 7"}));
    EXPECT_EQ(event.GetHandlerCount(), 0u);
}

TEST(Event, HandlersAddedDuringANotificationWaitForTheNextOne) {
    std::vector<std::string> log;
    Dodov::Event<int> event;
    Listener l{&log, &event};
    l.addThird = true;
    event.AddHandler(&l, &Listener::First);
    event(nullptr, 1);
    // Third joined during the first call and so runs from this one on, after First.
    event(nullptr, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"first 1", "first 2", "third 2"}));
}

}  // namespace
