#pragma once
// The view table: what the UI manager's AddView creates for each view name. The screen handlers
// live in a library above the manager, so the game's rows are one explicit table in
// ui/views/VantorelleScreens.cpp that fills this one at start-up (never self-registering
// statics); the manager names no handler class. A row says whether the handler takes an already
// loaded view (the first view of that name in the last UI scene loaded; without one nothing is
// created) and whether its Init runs before it is pushed. Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>

class UIHandler;
class UIScreenContext;
namespace Dodov {
class View;
}

class UIViewTable final {
public:
    // Makes the handler of a view name; null creates nothing (a row may refuse by game state).
    // `view` is the loaded view for view-bound rows, else null.
    using Factory = std::function<std::unique_ptr<UIHandler>(const UIScreenContext& context,
                                                             Dodov::View* view)>;

    struct Row {
        Factory create;
        // The handler is created with the loaded view of the requested name.
        bool needsView = false;
        // Init runs before the push (while the previous top is still the top).
        bool initBeforePush = false;
    };

    // The parameterised forms of AddView ("Movelist", "CreditsNormal", ...): the parameter text
    // and, for the three-argument form, a flag (null for the two-argument form). AddDialog uses
    // the row "Dialog" with the menu file and the line-dialog flag.
    using ParamFactory =
        std::function<std::unique_ptr<UIHandler>(const UIScreenContext& context, Dodov::View* view,
                                                 const std::string& parameter, const bool* flag)>;
    struct ParamRow {
        ParamFactory create;
        bool needsView = false;
        bool initBeforePush = false;
    };

    // Adds or replaces the row of a view name.
    void Register(const std::string& viewName, Row row);
    void RegisterParameterised(const std::string& viewName, ParamRow row);
    // The row of that exact name, or null.
    const Row* Find(const std::string& viewName) const;
    const ParamRow* FindParameterised(const std::string& viewName) const;
    void Clear();

    // The game's table, which the screen library fills at start-up.
    static UIViewTable& Game();

private:
    std::map<std::string, Row> mRows;
    std::map<std::string, ParamRow> mParamRows;
};

// A row's factory for a handler constructed from (context, view).
template <class Handler>
std::unique_ptr<UIHandler> MakeScreen(const UIScreenContext& context, Dodov::View* view) {
    return std::make_unique<Handler>(context, view);
}
