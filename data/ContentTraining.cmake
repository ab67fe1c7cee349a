# The tutorials and trials tables of contents' own content (included from Content.cmake): their
# music, one loop each that the screen plays as both its start and its loop part, and the host
# and header pictures drawn by picgen; data/content/ui/training/ mirrors the UI folder
# (Textures/Tutorials/...).

foreach(music_pair "qz02_dnb_loop tutorials_loop" "qz06_dnb_loop trials_loop")
  separate_arguments(music_pair)
  list(GET music_pair 0 music)
  list(GET music_pair 1 music_source)
  set(output ${content_root}/music-win/temp/music/${music}.wav)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${content_root}/music-win/temp/music
    COMMAND sfxsynth ${content_dir}/sounds/${music_source}.sfx ${output}
    DEPENDS ${content_dir}/sounds/${music_source}.sfx
            ${CMAKE_SOURCE_DIR}/tools/sfxsynth/SoundScript.cpp
    COMMENT "Synthesising ${music}.wav"
    VERBATIM)
  list(APPEND content_music-win ${output})
endforeach()

file(GLOB_RECURSE training_pictures CONFIGURE_DEPENDS RELATIVE ${content_dir}/ui/training
     ${content_dir}/ui/training/*.pic)
foreach(picture ${training_pictures})
  get_filename_component(folder ${picture} DIRECTORY)
  get_filename_component(name ${picture} NAME_WE)
  set(output ${content_root}/ui-win/temp/UI/Win/${folder}/${name}.dds)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${content_root}/ui-win/temp/UI/Win/${folder}
    COMMAND picgen ${content_dir}/ui/training/${picture} ${output}
    DEPENDS ${content_dir}/ui/training/${picture}
            ${CMAKE_SOURCE_DIR}/tools/picgen/PictureWriter.cpp
    COMMENT "Drawing ${name}.dds"
    VERBATIM)
  list(APPEND content_ui-win ${output})
endforeach()
