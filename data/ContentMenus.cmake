# The option menus' own UI scenes: the controller assignment screen.
foreach(scene ControllerChoice)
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
