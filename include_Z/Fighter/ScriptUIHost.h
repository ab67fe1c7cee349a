#pragma once
// What the scripts' `ui` table asks of the training screen: the objective list (its lines, the
// detail and explanation texts, the input display) and localized texts for them. The scene
// installs its answers for its lifetime (a seam of the system/Seam.h shape); without them the calls
// change nothing and texts are their keys. Main thread only.

#include <string>
#include <vector>

#include "system/Seam.h"

class ScriptUIHost {
public:
    virtual void SetMaxToDisplay(int count);
    virtual void SetTopToDisplay(int index);
    virtual void AddNew(const std::string& text);
    virtual void UpdateDisplay(int index, const std::string& text);
    virtual void SetComplete(int index, bool complete);
    virtual void ShowDetails(bool show);
    virtual void SetDetailText(const std::string& text);
    virtual void ClearAll();
    virtual void ShowInput(bool show);
    virtual void SetInputDisplay(const std::string& text);
    virtual void ShowExplanation(bool show);
    virtual void SetExplanationText(const std::string& text);
    // The key's text in the player's language with the arguments put in.
    virtual std::string Localized(const std::string& key, const std::vector<std::string>& args);

    // The installed answers, else those without a training screen.
    static ScriptUIHost& Get();
    using Installation = Seam<ScriptUIHost>::Installation;

protected:
    ~ScriptUIHost() = default;
};
