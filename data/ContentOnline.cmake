# The online screens: the UI scene of the loader pop-up (GenericLoader.gbs, view "OnlineLoader",
# also the leaderboard screen's loader) built by gbsbuild (the leaderboard and room lists' view
# "FullScreenOptions", from Leaderboard.json, is built into Options.gbs by Content.cmake), the
# pictures of the confirm dialog and the loader drawn by picgen (data/content/ui/online/ mirrors the UI folder, Textures/Online/...), and the
# menu files of the ping confirmation, the social lobby's option screens and the leaderboard
# list's filter and details dialogs. The confirm and searching views live in Main.gbs, the ping
# and lobby option views in Options.gbs. Included from Content.cmake.

vt_ui_scenes(GenericLoader)

vt_ui_pictures(online)

foreach(menu ranked createunranked joinunranked pingconfirm pingconfirmlobby lobbycreate lobbywait
             lobbywaithost lobbytitles filterleaderboard opponentinfoSTEAM lobbycreateOptionRegion lobbycreateOptionSize lobbycreateOptionPrivateSize
             lobbycreateOptionSkill lobbycreateOptionType)
  vt_content_copy(ui ${content_dir}/ui/options/${menu}.ini temp/UI/Common/Options/${menu}.ini)
endforeach()
