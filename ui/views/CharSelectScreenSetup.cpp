#include "ui/views/CharSelectScreenSetup.h"

#include "system/OptionsContainer.h"
#include "system/SaveData.h"
#include "ui/views/manager/UISceneQueries.h"

CharSelectSession::Setup CharSelectScreenSetup(
    UISceneQueries* game, const std::function<std::string(const std::string&)>& localise,
    uint32_t seed) {
    CharSelectSession::Setup setup;
    setup.teams.select = game->CharacterSelectData();
    setup.worlds = game->StageList();
    setup.teams.fightType = game->FightType();
    setup.teams.online = game->IsOnlineFight();
    setup.teams.localPlayer = game->LocalIsPlayer2() ? 1 : 0;
    setup.teams.tournament = game->TournamentMode();
    setup.teams.saveValue = [](const std::string& key) { return theSaveData.Get(key); };
    setup.teams.localise = localise;
    setup.teams.seed = seed;
    setup.options = game->GameOptions();
    setup.storeOptions = [options = setup.options] {
        return options != nullptr && theSaveData.SaveOptionsContainer(*options);
    };
    // Online both machines must stay until the match: the first step's Select does not leave.
    setup.noBackOut = setup.teams.online;
    setup.blindPick = setup.teams.online && game->RankedBlindPick();
    setup.stagePreset = game->StagePreset();
    setup.fillComputerTeam = [game] { game->FillComputerTeam(); };
    setup.keepRunTeam = [game] { return game->KeepRunTeam(); };
    // Each player's own announcer channel, heard from their side of the screen.
    setup.teamSaved = [game](int player) {
        game->PlayAnnouncerOnChannel("AnnouncerCharSelect", "SaveEntourage", player,
                                     player == 0 ? 10 : 245);
    };
    return setup;
}
