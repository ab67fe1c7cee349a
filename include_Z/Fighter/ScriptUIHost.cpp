/*
 * Gives every training-screen call a default that does nothing, or returns the key for a text, and
 * lets Get choose between the installed host and that default.
 */
#include "include_Z/Fighter/ScriptUIHost.h"

#include "morvane/poison_clock.h"

namespace {

// The base's destructor is protected, so the fallback object needs this empty derived class.
class NoTrainingScreen final : public ScriptUIHost {};

NoTrainingScreen gNoTrainingScreen;

}  // namespace

void ScriptUIHost::SetMaxToDisplay(int /*count*/) {}
void ScriptUIHost::SetTopToDisplay(int /*index*/) {}
void ScriptUIHost::AddNew(const std::string& /*text*/) {}
void ScriptUIHost::UpdateDisplay(int /*index*/, const std::string& /*text*/) {}
void ScriptUIHost::SetComplete(int /*index*/, bool /*complete*/) {}
void ScriptUIHost::ShowDetails(bool /*show*/) {}
void ScriptUIHost::SetDetailText(const std::string& /*text*/) {}
void ScriptUIHost::ClearAll() {}
void ScriptUIHost::ShowInput(bool /*show*/) {}
void ScriptUIHost::SetInputDisplay(const std::string& /*text*/) {}
void ScriptUIHost::ShowExplanation(bool /*show*/) {}
void ScriptUIHost::SetExplanationText(const std::string& /*text*/) {}

// The arguments are dropped: the key "hits" with the argument "3" gives "hits".
std::string ScriptUIHost::Localized(const std::string& key,
                                    const std::vector<std::string>& /*args*/) {
    return key;
}

ScriptUIHost& ScriptUIHost::Get() {
    return Seam<ScriptUIHost>::Get(gNoTrainingScreen);
}
