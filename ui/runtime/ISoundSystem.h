#pragma once
// The sound interface the game gives the UI runtime: scenes load and unload their sounds by id
// while views need them, and sound actions play them. All three do nothing by default.

namespace Dodov {

class ISoundSystem {
public:
    virtual ~ISoundSystem() = default;
    virtual void OnLoadSound(unsigned id, const char* name);
    virtual void OnUnloadSound(unsigned id);
    virtual void OnPlaySound(unsigned id, float parameter);
};

}  // namespace Dodov
