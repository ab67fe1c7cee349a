# The online screens' UI scenes: the online loader pop-up (GenericLoader.gbs, view
# "OnlineLoader") and the leaderboard and room lists (Leaderboard.gbs, view
# "FullScreenOptions"), built by gbsbuild. Their texts are
# data/content/ui/loc/<locale>/OnlineScreens.json. Included from Content.cmake.

foreach(scene GenericLoader Leaderboard)
  set(output ${content_root}/ui-win/temp/UI/Win/${scene}.gbs)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${content_root}/ui-win/temp/UI/Win
    COMMAND gbsbuild --fonts ${font_work} ${content_dir}/ui/${scene}.json ${output}
    DEPENDS ${content_dir}/ui/${scene}.json ${CMAKE_SOURCE_DIR}/tools/gbsbuild/SceneBuilder.cpp
            ${ui_fonts}
    COMMENT "Building ${scene}.gbs"
    VERBATIM)
  list(APPEND content_ui-win ${output})
endforeach()

# The leaderboard list's filter and details dialogs.
foreach(menu filterleaderboard opponentinfoSTEAM)
  vt_content_copy(ui ${content_dir}/ui/options/${menu}.ini temp/UI/Common/Options/${menu}.ini)
endforeach()
