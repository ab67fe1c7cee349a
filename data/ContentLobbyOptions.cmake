# The lobby's own option screens: the player's lobby settings (region and skill), the leave
# confirmation, the join choice (player or spectator) and the member menus (another member's, and
# the host's kick dialog). Their views live in Options.gbs; their texts in ui/loc/*/LobbyMenus.json.
# Included from Content.cmake.

foreach(menu lobbysettings lobbyQuit lobbyjoin lobbypick lobbypickhost)
  vt_content_copy(ui ${content_dir}/ui/options/${menu}.ini temp/UI/Common/Options/${menu}.ini)
endforeach()
