#pragma once
// What the scripts' `ui` table asks of the training screen: the objective list (its lines, the
// detail and explanation texts, the input display) and localized texts for them. The scene
// installs its answers for its lifetime; without them the calls change nothing and texts are
// their keys. Main thread only.

#include <string>
#include <vector>

class ScriptUIHost {
public:
    virtual void SetMaxToDisplay(int count) = 0;
    virtual void SetTopToDisplay(int index) = 0;
    virtual void AddNew(const std::string& text) = 0;
    virtual void UpdateDisplay(int index, const std::string& text) = 0;
    virtual void SetComplete(int index, bool complete) = 0;
    virtual void ShowDetails(bool show) = 0;
    virtual void SetDetailText(const std::string& text) = 0;
    virtual void ClearAll() = 0;
    virtual void ShowInput(bool show) = 0;
    virtual void SetInputDisplay(const std::string& text) = 0;
    virtual void ShowExplanation(bool show) = 0;
    virtual void SetExplanationText(const std::string& text) = 0;
    // The key's text in the player's language with the arguments put in.
    virtual std::string Localized(const std::string& key, const std::vector<std::string>& args) = 0;

    // `host` stays owned by the caller, who installs null before destroying it.
    static void Install(ScriptUIHost* host);
    static ScriptUIHost* Get();

protected:
    ~ScriptUIHost() = default;
};
