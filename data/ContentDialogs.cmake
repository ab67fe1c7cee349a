# The dialogs of the view table that ask one question (leaving a fight for the leaderboards or the
# achievements, leaving a story, the patch notes, a team's confirmation, joining a room, the early
# build and missing-profile notes), copied beside the other option screens' menus. Their texts are
# in ui/loc/*/MenuDialogs.json. Included from Content.cmake.

foreach(menu leaderboardQuit achievementsQuit patchnotes endstory needProfile alphainfo
             confirmcharselect joinconfirm joinconfirmps3)
  vt_content_copy(ui ${content_dir}/ui/options/${menu}.ini temp/UI/Common/Options/${menu}.ini)
endforeach()
