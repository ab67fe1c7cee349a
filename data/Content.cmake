# The sample content generated from the text sources under data/content/: fighter and hit-spark
# pictures posed by picgen and assembled by charasm, the stage picture, synthesised music, UI
# scenes built by gbsbuild, and the tables and the computer opponent's script, copied. Each output
# lands in build/content/packages/<package>/ and is packed into that package beside
# data/packages/<package>/.
# Included from Data.cmake before the packages; sets content_<package> to each package's outputs.
# Every command runs only when its sources change.

set(content_dir ${data_dir}/content)
set(content_root ${CMAKE_BINARY_DIR}/content/packages)
set(content_work ${CMAKE_BINARY_DIR}/content/work)

# Copies a source file to <package>/<entry>.
function(vt_content_copy package source entry)
  set(output ${content_root}/${package}/${entry})
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${output}
    DEPENDS ${source}
    VERBATIM)
  set(content_${package} ${content_${package}} ${output} PARENT_SCOPE)
endfunction()

# Definitions assembled from a posed picture source and a character source template.
foreach(definition Brasca Lioth hitspark)
  set(work ${content_work}/${definition})
  set(source ${content_dir}/characters/${definition})
  add_custom_command(OUTPUT ${work}/poses.stamp
    COMMAND ${CMAKE_COMMAND} -E make_directory ${work}
    COMMAND picgen --poses ${source}.pic ${work}
    DEPENDS ${source}.pic ${CMAKE_SOURCE_DIR}/tools/picgen/PictureSource.cpp
    COMMENT "Posing ${definition}"
    VERBATIM)
  set(output ${content_root}/characters-ruvur/temp/${definition}.foit)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${source}.chr.in -DPICTURES=${work}
            -DOUTPUT=${work}/${definition}.chr -P ${data_dir}/ArtSizes.cmake
    COMMAND ${CMAKE_COMMAND} -E make_directory ${content_root}/characters-ruvur/temp
    COMMAND charasm ${work}/${definition}.chr ${output}
    DEPENDS ${work}/poses.stamp ${source}.chr.in ${data_dir}/ArtSizes.cmake
            ${CMAKE_SOURCE_DIR}/tools/charasm/CharacterSource.cpp
    COMMENT "Assembling ${definition}.foit"
    VERBATIM)
  list(APPEND content_characters-ruvur ${output})
endforeach()

# Sound files of the definitions, synthesised from their banks.
file(GLOB sound_sources CONFIGURE_DEPENDS ${content_dir}/sounds/*.sfx)
foreach(definition Brasca Lioth hitspark)
  set(output ${content_root}/characters-ruvur/temp/${definition}.snd-wav)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${content_root}/characters-ruvur/temp
    COMMAND sfxsynth --bank ${content_dir}/sounds/${definition}.bank ${output}
    DEPENDS ${content_dir}/sounds/${definition}.bank ${sound_sources}
            ${CMAKE_SOURCE_DIR}/tools/sfxsynth/SoundScript.cpp
            ${CMAKE_SOURCE_DIR}/tools/sfxsynth/SoundBankWriter.cpp
    COMMENT "Synthesising ${definition}.snd-wav"
    VERBATIM)
  list(APPEND content_characters-ruvur ${output})
endforeach()

foreach(table char_ruvur.txt dizzy_values.ini palette_effects.ini)
  vt_content_copy(characters-ruvur ${content_dir}/tables/${table} temp/${table})
endforeach()

# The computer opponent's script, where the AI controller looks for it ("temp/" + its name).
vt_content_copy(characters-ruvur ${content_dir}/ai/ArcadeMode/Random.lua
                temp/AI/ArcadeMode/Random.lua)

# The typing mode's word list.
vt_content_copy(characters-ruvur ${content_dir}/modes/wordlist.ini temp/wordlist.ini)

# The stage: its description, the stage list and the flat picture.
vt_content_copy(levels ${content_dir}/stage/Yard.lvl temp/levels/Yard.lvl)
vt_content_copy(levels ${content_dir}/stage/worlds.ini temp/worlds.ini)
set(output ${content_root}/levels-textures2d/temp/levels/Yard/yard.dds)
add_custom_command(OUTPUT ${output}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${content_root}/levels-textures2d/temp/levels/Yard
  COMMAND picgen ${content_dir}/stage/yard.pic ${output}
  DEPENDS ${content_dir}/stage/yard.pic ${CMAKE_SOURCE_DIR}/tools/picgen/PictureWriter.cpp
  COMMENT "Drawing yard.dds"
  VERBATIM)
list(APPEND content_levels-textures2d ${output})

# Music, synthesised.
foreach(music yard_intro yard_loop)
  set(output ${content_root}/music-win/temp/music/${music}.wav)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${content_root}/music-win/temp/music
    COMMAND sfxsynth ${content_dir}/sounds/${music}.sfx ${output}
    DEPENDS ${content_dir}/sounds/${music}.sfx
            ${CMAKE_SOURCE_DIR}/tools/sfxsynth/SoundScript.cpp
    COMMENT "Synthesising ${music}.wav"
    VERBATIM)
  list(APPEND content_music-win ${output})
endforeach()

# UI fonts, rasterised from Debian's DejaVu Sans (fonts-dejavu-core) by fontbake: the pages go
# where the UI renderer opens them, the glyph description to the scene builder.
find_file(VT_DEJAVU_SANS DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH)
if(NOT VT_DEJAVU_SANS)
  message(FATAL_ERROR "DejaVuSans.ttf not found: run scripts/install-deps.sh (fonts-dejavu-core)")
endif()
set(font_work ${content_work}/fonts)
set(font_pages ${content_root}/ui-win/temp/UI/Win/Fonts)
set(ui_fonts "")
# Name, pixel size, page size, characters; each fits one page.
foreach(font_spec "Menu 24 512 32-126,160-255")
  separate_arguments(font_spec)
  list(GET font_spec 0 font_name)
  list(GET font_spec 1 font_size)
  list(GET font_spec 2 font_page)
  list(GET font_spec 3 font_chars)
  add_custom_command(OUTPUT ${font_work}/${font_name}.json ${font_pages}/${font_name}_0.dds
    COMMAND ${CMAKE_COMMAND} -E make_directory ${font_work} ${font_pages}
    COMMAND fontbake --size ${font_size} --page ${font_page} --chars ${font_chars}
            ${VT_DEJAVU_SANS} ${font_name} ${font_work}
    COMMAND ${CMAKE_COMMAND} -E copy ${font_work}/${font_name}_0.dds ${font_pages}/${font_name}_0.dds
    DEPENDS ${VT_DEJAVU_SANS} ${CMAKE_SOURCE_DIR}/tools/fontbake/FontBaker.cpp
    COMMENT "Baking the ${font_name} font"
    VERBATIM)
  list(APPEND content_ui-win ${font_pages}/${font_name}_0.dds)
  list(APPEND ui_fonts ${font_work}/${font_name}.json)
endforeach()

# UI scenes and the localisation tables, one per locale.
foreach(scene FlyingText Help Main FrontCredits AttractMode Charselect)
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
# The title, start-up and main-menu screens: their pictures drawn by picgen (the attract mode's
# shots show the sample fighters' own poses on the yard), their music synthesised, and the main
# menu's sub-screen files copied.
set(ui_textures ${content_root}/ui-win/temp/UI/Win/Textures)
set(ui_pictures ${content_dir}/ui/pictures)
foreach(picture "MainMenu/bg01" "MainMenu/globe01" "Title Screen/logo01" "Online/avatar_none01"
                "Online/ping_light_off01" "Startup/rating01" "Startup/studio01" "Attract/black01"
                "MainMenu/header_achievements01" "MainMenu/header_leaderboards01"
                "MainMenu/header_extras01" "MainMenu/header_singleplayer01"
                "MainMenu/header_versus01" "MainMenu/header_training01" "MainMenu/header_help01"
                "MainMenu/header_exitgame01")
  get_filename_component(picture_dir "${picture}" DIRECTORY)
  get_filename_component(picture_name "${picture}" NAME)
  set(output "${ui_textures}/${picture}.dds")
  add_custom_command(OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${ui_textures}/${picture_dir}"
    COMMAND picgen ${ui_pictures}/${picture_name}.pic "${output}"
    DEPENDS ${ui_pictures}/${picture_name}.pic ${CMAKE_SOURCE_DIR}/tools/picgen/PictureWriter.cpp
    COMMENT "Drawing ${picture}.dds"
    VERBATIM)
  list(APPEND content_ui-win "${output}")
endforeach()
set(output ${ui_textures}/Attract/yard01.dds)
add_custom_command(OUTPUT ${output}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ui_textures}/Attract
  COMMAND picgen ${content_dir}/stage/yard.pic ${output}
  DEPENDS ${content_dir}/stage/yard.pic ${CMAKE_SOURCE_DIR}/tools/picgen/PictureWriter.cpp
  COMMENT "Drawing Attract/yard01.dds"
  VERBATIM)
list(APPEND content_ui-win ${output})
foreach(fighter Brasca Lioth)
  foreach(pose stand walk1 walk2 crouch jump punch kick sweep block hit down win lose)
    set(output ${ui_textures}/Attract/${fighter}_${pose}.dds)
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${ui_textures}/Attract
      COMMAND picgen --pose ${pose} ${content_dir}/characters/${fighter}.pic ${output}
      DEPENDS ${content_dir}/characters/${fighter}.pic
              ${CMAKE_SOURCE_DIR}/tools/picgen/PictureSource.cpp
      COMMENT "Drawing Attract/${fighter}_${pose}.dds"
      VERBATIM)
    list(APPEND content_ui-win ${output})
  endforeach()
endforeach()
# Music name in the game, then its source.
foreach(music_pair "menu_intro menu_theme_intro" "menu_loop menu_theme_loop"
                   "qz_intrologos startup_logos" "blankmusic blank"
                   "qz_attract_c attract_theme" "qz_attract_c_loop attract_theme_loop")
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
foreach(subscreen singlePlayer versusSTEAM training extras helpSTEAM leaderboardsSTEAM
                  lobbySTEAM)
  vt_content_copy(ui ${content_dir}/ui/MainMenu/${subscreen}.ini
                  temp/UI/Common/MainMenu/${subscreen}.ini)
endforeach()
# The character-select screen's own pictures, drawn by picgen; data/content/ui/charselect/ mirrors
# the UI folder (Textures/...), where the UI renderer opens them.
file(GLOB_RECURSE charselect_pictures CONFIGURE_DEPENDS RELATIVE ${content_dir}/ui/charselect
     ${content_dir}/ui/charselect/*.pic)
foreach(picture ${charselect_pictures})
  get_filename_component(folder ${picture} DIRECTORY)
  get_filename_component(name ${picture} NAME_WE)
  set(output ${content_root}/ui-win/temp/UI/Win/${folder}/${name}.dds)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${content_root}/ui-win/temp/UI/Win/${folder}
    COMMAND picgen ${content_dir}/ui/charselect/${picture} ${output}
    DEPENDS ${content_dir}/ui/charselect/${picture} ${CMAKE_SOURCE_DIR}/tools/picgen/PictureWriter.cpp
    COMMENT "Drawing ${name}.dds"
    VERBATIM)
  list(APPEND content_ui-win ${output})
endforeach()
# Each locale's table is joined from its per-area files, so every screen keeps its own texts.
foreach(locale en de es it fr jp pt)
  file(GLOB areas CONFIGURE_DEPENDS ${content_dir}/ui/loc/${locale}/*.json)
  list(SORT areas)
  set(output ${content_root}/ui-win/localization/${locale}_loc.json)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${content_root}/ui-win/localization
    COMMAND locmerge ${output} ${areas}
    DEPENDS ${areas} locmerge
    COMMENT "Joining the ${locale} localisation table"
    VERBATIM)
  list(APPEND content_ui-win ${output})
endforeach()

# Shader files assembled from shared pieces.
include(${data_dir}/shaders/Shaders.cmake)

# An output whose rule is gone must not stay behind to be packed.
set(content_all "")
file(GLOB content_packages LIST_DIRECTORIES true RELATIVE ${data_dir}/packages
     ${data_dir}/packages/*)
foreach(package_name ${content_packages})
  list(APPEND content_all ${content_${package_name}})
endforeach()
file(GLOB_RECURSE content_present ${content_root}/*)
foreach(present ${content_present})
  if(NOT present IN_LIST content_all)
    file(REMOVE ${present})
  endif()
endforeach()
