# The social lobby screen: its own UI scene (Lobby.gbs, view "Lobby") built by gbsbuild, and its
# pictures (boxes, ping lights, VS, countdown digits, crown, ready mark) drawn by picgen;
# data/content/ui/lobby/ mirrors the UI folder (Textures/Online/...). Included from Content.cmake.

vt_ui_scenes(Lobby)

file(GLOB_RECURSE lobby_pictures CONFIGURE_DEPENDS RELATIVE ${content_dir}/ui/lobby
     ${content_dir}/ui/lobby/*.pic)
foreach(picture ${lobby_pictures})
  get_filename_component(folder ${picture} DIRECTORY)
  get_filename_component(name ${picture} NAME_WE)
  set(output ${content_root}/ui-win/temp/UI/Win/${folder}/${name}.dds)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${content_root}/ui-win/temp/UI/Win/${folder}
    COMMAND picgen ${content_dir}/ui/lobby/${picture} ${output}
    DEPENDS ${content_dir}/ui/lobby/${picture} ${CMAKE_SOURCE_DIR}/tools/picgen/PictureWriter.cpp
    COMMENT "Drawing ${name}.dds"
    VERBATIM)
  list(APPEND content_ui-win ${output})
endforeach()
