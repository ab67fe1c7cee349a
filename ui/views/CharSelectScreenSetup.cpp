/*
 * Collects a session's starting values from the three query objects and wraps later requests as
 * callbacks. Plain values are read once, here, while the callbacks that use `select` hold it by
 * reference and ask it again whenever they run.
 */
#include "ui/views/CharSelectScreenSetup.h"

#include "ui/views/manager/CharSelectQueries.h"
#include "ui/views/manager/MenuQueries.h"
#include "ui/views/manager/OptionsQueries.h"

CharSelectSession::Setup CharSelectScreenSetup(
    CharSelectQueries& select, MenuQueries& menus, OptionsQueries& options,
    const std::function<std::string(const std::string&)>& localise, uint32_t seed) {
    CharSelectSession::Setup setup;
    setup.teams.select = select.TeamSlotsToFill();
    setup.worlds = select.StageToChoose();
    setup.teams.fightType = menus.FightType();
    setup.teams.online = menus.IsOnlineFight();
    setup.teams.localPlayer = select.LocalIsPlayer2() ? 1 : 0;
    setup.teams.tournament = select.TournamentMode();
    setup.teams.saveValue = [&select](const std::string& key) { return select.SaveFileValue(key); };
    setup.teams.localise = localise;
    setup.teams.seed = seed;
    setup.options = options.GameOptions();
    // Captures its own copy of the options pointer, because the local `setup` is gone by the time
    // the session calls this. With no options nothing is written and the result is false.
    setup.storeOptions = [&select, options = setup.options] {
        return options != nullptr && select.SaveOptionsToFile(*options);
    };
    // Online both machines must stay until the match: the first step's Select does not leave.
    setup.noBackOut = setup.teams.online;
    // Offline the ranked setting is not consulted, so picks are blind only when the fight is
    // online as well.
    setup.blindPick = setup.teams.online && select.RankedBlindPick();
    setup.stagePreset = select.StagePreset();
    setup.fillComputerTeam = [&select] { select.FillComputerTeam(); };
    setup.keepRunTeam = [&select] { return select.KeepRunTeam(); };
    // Each player's own announcer channel, heard from their side of the screen.
    setup.teamSaved = [&select](int player) {
        select.PlayAnnouncerOnChannel("AnnouncerCharSelect", "SaveEntourage", player,
                                      player == 0 ? 10 : 245);
    };
    return setup;
}
