/*
 * Gives each question a fixed neutral answer and each task an empty body, so a screen can call an
 * OnlineScreenPorts without testing whether there is one.
 */
#include "ui/views/manager/OnlineScreenPorts.h"

bool OnlineScreenPorts::HasMyTrueSkill() const {
    return false;
}

double OnlineScreenPorts::MyTrueSkillMean() const {
    return 0.0;
}

double OnlineScreenPorts::MyTrueSkillSigma() const {
    return 0.0;
}

void OnlineScreenPorts::QueryMyTrueSkill() {}
void OnlineScreenPorts::FindRankedMatch() {}
void OnlineScreenPorts::PrepareUnrankedRoom(const OptionsContainer&) {}
void OnlineScreenPorts::PrepareUnrankedSearch(const OptionsContainer&) {}
void OnlineScreenPorts::JoinLobbyByInvite() {}
void OnlineScreenPorts::LoaderButtonPressed() {}

// The result 1 marks the ping as unread, and the output is still set to 0 so that it holds a
// defined number. pingMs may be null.
int OnlineScreenPorts::OpponentPing(unsigned* pingMs) {
    if (pingMs != nullptr) {
        *pingMs = 0;
    }
    return 1;
}

unsigned OnlineScreenPorts::OpponentJitter() {
    return 0;
}

bool OnlineScreenPorts::OpponentOnWifi() {
    return false;
}

bool OnlineScreenPorts::RankedMatch() const {
    return false;
}

int OnlineScreenPorts::DrawPingOffsetMs() {
    return 0;
}

void OnlineScreenPorts::ApplyInputDelaySetting() {}

int OnlineScreenPorts::NumInLobby() {
    return 0;
}

// Built on the first call and then shared, which works because the object holds no state.
OnlineScreenPorts& OnlineScreenPorts::None() {
    static OnlineScreenPorts none;
    return none;
}
