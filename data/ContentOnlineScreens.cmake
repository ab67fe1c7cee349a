# The online screens' UI scenes: the online loader pop-up (GenericLoader.gbs, view
# "OnlineLoader") and the leaderboard table (Leaderboard.gbs, view "LeaderboardDisplay"), built by
# gbsbuild. Their texts are data/content/ui/loc/<locale>/OnlineScreens.json. Included from
# Content.cmake.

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
