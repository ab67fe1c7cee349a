# The social lobby screen: its own UI scene (Lobby.gbs, view "Lobby") built by gbsbuild, and its
# pictures (boxes, ping lights, VS, countdown digits, crown, ready mark) drawn by picgen;
# data/content/ui/lobby/ mirrors the UI folder (Textures/Online/...). Included from Content.cmake.

vt_ui_scenes(Lobby)

vt_ui_pictures(lobby)
