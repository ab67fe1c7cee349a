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

# Builds the UI scenes data/content/ui/<scene>.json into ui-win's temp/UI/Win/<scene>.gbs with the
# baked fonts (font_work, ui_fonts: call it after the fonts are set up).
function(vt_ui_scenes)
  foreach(scene ${ARGN})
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
  set(content_ui-win ${content_ui-win} PARENT_SCOPE)
endfunction()

# The UI pictures of one folder of data/content/ui/, drawn by picgen: the folder mirrors the UI
# folder (Textures/...), where the UI renderer opens them. EXCLUDE takes a regular expression of
# sources left out, DEPENDS further sources the pictures draw from (a fighter's figure, say).
function(vt_ui_pictures subdir)
  cmake_parse_arguments(arg "" "EXCLUDE" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE pictures CONFIGURE_DEPENDS RELATIVE ${content_dir}/ui/${subdir}
       ${content_dir}/ui/${subdir}/*.pic)
  if(arg_EXCLUDE)
    list(FILTER pictures EXCLUDE REGEX "${arg_EXCLUDE}")
  endif()
  foreach(picture ${pictures})
    get_filename_component(folder ${picture} DIRECTORY)
    get_filename_component(name ${picture} NAME_WE)
    set(output ${content_root}/ui-win/temp/UI/Win/${folder}/${name}.dds)
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${content_root}/ui-win/temp/UI/Win/${folder}
      COMMAND picgen ${content_dir}/ui/${subdir}/${picture} ${output}
      DEPENDS ${content_dir}/ui/${subdir}/${picture} ${arg_DEPENDS}
              ${CMAKE_SOURCE_DIR}/tools/picgen/PictureWriter.cpp
              ${CMAKE_SOURCE_DIR}/tools/picgen/PictureSource.cpp
      COMMENT "Drawing ${name}.dds"
      VERBATIM)
    list(APPEND content_ui-win ${output})
  endforeach()
  set(content_ui-win ${content_ui-win} PARENT_SCOPE)
endfunction()

# Music synthesised by sfxsynth: each argument is "<name in the game> <source in sounds/>".
function(vt_music)
  foreach(music_pair ${ARGN})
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
  set(content_music-win ${content_music-win} PARENT_SCOPE)
endfunction()

# The roster, in character-select order; the character list (tables/char_ruvur.txt) names the same.
set(roster Brasca Lioth Vesk Maelis Gordak Teodra)

# The character select's sprite sets and their palette pictures.
set(select_sprites ${content_root}/sprites/temp/true_color_sprites)

# Definitions assembled from a posed picture source and a character source template. A fighter
# with projectiles draws their frame "orb" from <name>_orb.pic beside its figure.
foreach(definition ${roster} hitspark)
  set(work ${content_work}/${definition})
  set(source ${content_dir}/characters/${definition})
  set(extra_commands "")
  set(extra_depends "")
  if(EXISTS ${source}_orb.pic)
    set(extra_commands COMMAND picgen ${source}_orb.pic ${work}/orb.png)
    set(extra_depends ${source}_orb.pic)
  endif()
  add_custom_command(OUTPUT ${work}/poses.stamp
    COMMAND ${CMAKE_COMMAND} -E make_directory ${work}
    ${extra_commands}
    COMMAND picgen --poses ${source}.pic ${work}
    DEPENDS ${source}.pic ${extra_depends} ${CMAKE_SOURCE_DIR}/tools/picgen/PictureSource.cpp
    COMMENT "Posing ${definition}"
    VERBATIM)
  set(output ${content_root}/characters-ruvur/temp/${definition}.foit)
  # A fighter's palette pictures for the character select's sprites (data/ContentHud.cmake).
  set(select_palettes "")
  set(select_palette_files "")
  if(NOT definition STREQUAL "hitspark")
    string(TOLOWER ${definition} lower)
    set(select_palettes --select-palettes ${select_sprites} character_select_${lower})
    file(STRINGS ${source}.chr.in palette_tables REGEX "^[ \t]*TABLE[ \t]*$")
    list(LENGTH palette_tables table_count)
    foreach(n RANGE 1 ${table_count})
      list(APPEND select_palette_files ${select_sprites}/character_select_${lower}_p${n}.dds)
    endforeach()
    list(APPEND content_sprites ${select_palette_files})
  endif()
  add_custom_command(OUTPUT ${output} ${select_palette_files}
    COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${source}.chr.in -DPICTURES=${work}
            -DOUTPUT=${work}/${definition}.chr -P ${data_dir}/ArtSizes.cmake
    COMMAND ${CMAKE_COMMAND} -E make_directory ${content_root}/characters-ruvur/temp
            ${select_sprites}
    COMMAND charasm ${select_palettes} ${work}/${definition}.chr ${output}
    DEPENDS ${work}/poses.stamp ${source}.chr.in ${data_dir}/ArtSizes.cmake
            ${CMAKE_SOURCE_DIR}/tools/charasm/CharacterSource.cpp
    COMMENT "Assembling ${definition}.foit"
    VERBATIM)
  list(APPEND content_characters-ruvur ${output})
endforeach()

# Spoken lines: espeak-ng says each line of voices/lines.txt ("name voice pitch speed text"), sox
# evens it out, and the voice sources (voices/<name>.sfx) shape it with sfxsynth's SAMPLE.
find_program(VT_ESPEAK espeak-ng)
find_program(VT_SOX sox)
if(NOT VT_ESPEAK OR NOT VT_SOX)
  message(FATAL_ERROR "espeak-ng or sox not found: run scripts/install-deps.sh")
endif()
set(voice_work ${content_work}/voices)
set(voice_recordings "")
file(STRINGS ${content_dir}/sounds/voices/lines.txt voice_lines)
foreach(voice_line ${voice_lines})
  if(voice_line MATCHES "^#" OR voice_line STREQUAL "")
    continue()
  endif()
  if(NOT voice_line MATCHES "^([a-z0-9_]+) ([a-z0-9+-]+) ([0-9]+) ([0-9]+) (.+)$")
    message(FATAL_ERROR "sounds/voices/lines.txt: not \"name voice pitch speed text\": ${voice_line}")
  endif()
  set(voice_name ${CMAKE_MATCH_1})
  set(output ${voice_work}/${voice_name}.wav)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${voice_work}
    COMMAND ${VT_ESPEAK} -v ${CMAKE_MATCH_2} -p ${CMAKE_MATCH_3} -s ${CMAKE_MATCH_4}
            -w ${voice_work}/${voice_name}.raw.wav ${CMAKE_MATCH_5}
    COMMAND ${VT_SOX} ${voice_work}/${voice_name}.raw.wav -r 22050 -c 1 -b 16 ${output}
            highpass 80 norm -3
    DEPENDS ${content_dir}/sounds/voices/lines.txt
    COMMENT "Speaking ${voice_name}"
    VERBATIM)
  list(APPEND voice_recordings ${output})
endforeach()

# Sound files of the definitions, synthesised from their banks.
file(GLOB sound_sources CONFIGURE_DEPENDS ${content_dir}/sounds/*.sfx
     ${content_dir}/sounds/voices/*.sfx)
foreach(definition ${roster} hitspark)
  set(output ${content_root}/characters-ruvur/temp/${definition}.snd-wav)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${content_root}/characters-ruvur/temp
    COMMAND sfxsynth --samples ${voice_work} --bank ${content_dir}/sounds/${definition}.bank
            ${output}
    DEPENDS ${content_dir}/sounds/${definition}.bank ${sound_sources} ${voice_recordings}
            ${CMAKE_SOURCE_DIR}/tools/sfxsynth/WavReader.cpp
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
# The scripts it requires: the shared moves, and each fighter's own play ("temp/AI/<name>.lua").
vt_content_copy(characters-ruvur ${content_dir}/ai/Moves.lua temp/AI/Moves.lua)
foreach(fighter ${roster})
  vt_content_copy(characters-ruvur ${content_dir}/ai/Fighters/${fighter}.lua
                  temp/AI/${fighter}.lua)
endforeach()

# The typing mode's word list.
vt_content_copy(characters-ruvur ${content_dir}/modes/wordlist.ini temp/wordlist.ini)
include(${data_dir}/ContentModes.cmake)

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

# The harbor: its description and flat picture, beside the yard.
vt_content_copy(levels ${content_dir}/stage/Harbor.lvl temp/levels/Harbor.lvl)
set(output ${content_root}/levels-textures2d/temp/levels/Harbor/harbor.dds)
add_custom_command(OUTPUT ${output}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${content_root}/levels-textures2d/temp/levels/Harbor
  COMMAND picgen ${content_dir}/stage/harbor.pic ${output}
  DEPENDS ${content_dir}/stage/harbor.pic ${CMAKE_SOURCE_DIR}/tools/picgen/PictureWriter.cpp
  COMMENT "Drawing harbor.dds"
  VERBATIM)
list(APPEND content_levels-textures2d ${output})

# The foundry: its description, and its 3D hall built by stagegen; the files it writes follow
# from the source's MESH and ANIM lines. Its meshes are flat-coloured over a plain white map.
vt_content_copy(levels ${content_dir}/stage/Foundry.lvl temp/levels/Foundry.lvl)
set(foundry_dir ${content_root}/levels-textures/temp/levels/Foundry)
set(foundry_files ${foundry_dir}/background.qzi.msb)
file(STRINGS ${content_dir}/stage/foundry.stage foundry_lines REGEX "^(MESH|ANIM) ")
foreach(foundry_line ${foundry_lines})
  string(REGEX MATCH "^(MESH|ANIM) ([A-Za-z0-9_]+)( SKINNED)?" foundry_match "${foundry_line}")
  if(CMAKE_MATCH_1 STREQUAL "ANIM")
    list(APPEND foundry_files ${foundry_dir}/${CMAKE_MATCH_2}.qza.msb)
  else()
    list(APPEND foundry_files ${foundry_dir}/${CMAKE_MATCH_2}.qzm.msb)
    if(CMAKE_MATCH_3)
      list(APPEND foundry_files ${foundry_dir}/${CMAKE_MATCH_2}.qzs.msb)
    endif()
  endif()
endforeach()
add_custom_command(OUTPUT ${foundry_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${foundry_dir}
  COMMAND stagegen ${content_dir}/stage/foundry.stage ${foundry_dir}
  DEPENDS ${content_dir}/stage/foundry.stage ${CMAKE_SOURCE_DIR}/tools/stagegen/StageSource.cpp
          ${CMAKE_SOURCE_DIR}/tools/stagegen/StageWriter.cpp
  COMMENT "Building the foundry's hall"
  VERBATIM)
list(APPEND content_levels-textures ${foundry_files})
set(output ${content_root}/levels-textures/temp/levels/textures/white.dds)
add_custom_command(OUTPUT ${output}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${content_root}/levels-textures/temp/levels/textures
  COMMAND picgen ${content_dir}/stage/white.pic ${output}
  DEPENDS ${content_dir}/stage/white.pic ${CMAKE_SOURCE_DIR}/tools/picgen/PictureWriter.cpp
  COMMENT "Drawing white.dds"
  VERBATIM)
list(APPEND content_levels-textures ${output})

# Music, synthesised.
foreach(music yard_intro yard_loop harbor_intro harbor_loop foundry_intro foundry_loop)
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
# The menu fonts' image page, drawn by picgen: the pad inputs' and attacks' pictures that "{tag}"
# in a text shows. Both menu fonts take it as their second page (page 1), so it is drawn at their
# page size.
set(glyph_source ${content_dir}/ui/glyphs/MenuGlyphs.pic)
add_custom_command(OUTPUT ${font_work}/MenuGlyphs.dds ${font_work}/MenuGlyphs.json
  COMMAND ${CMAKE_COMMAND} -E make_directory ${font_work}
  COMMAND picgen --glyph-page ${glyph_source} ${font_work}/MenuGlyphs.dds
          ${font_work}/MenuGlyphs.json
  DEPENDS ${glyph_source} ${CMAKE_SOURCE_DIR}/tools/picgen/PictureSource.cpp
  COMMENT "Drawing the menu fonts' glyph page"
  VERBATIM)
# Name, pixel size, page size, characters; each fits one page.
foreach(font_spec "Menu 24 512 32-126,160-255")
  separate_arguments(font_spec)
  list(GET font_spec 0 font_name)
  list(GET font_spec 1 font_size)
  list(GET font_spec 2 font_page)
  list(GET font_spec 3 font_chars)
  add_custom_command(OUTPUT ${font_work}/${font_name}.json ${font_pages}/${font_name}_0.dds
                            ${font_pages}/${font_name}_1.dds
    COMMAND ${CMAKE_COMMAND} -E make_directory ${font_work} ${font_pages}
    COMMAND fontbake --size ${font_size} --page ${font_page} --chars ${font_chars}
            --image-page ${font_work}/MenuGlyphs.json ${VT_DEJAVU_SANS} ${font_name} ${font_work}
    COMMAND ${CMAKE_COMMAND} -E copy ${font_work}/${font_name}_0.dds ${font_pages}/${font_name}_0.dds
    COMMAND ${CMAKE_COMMAND} -E copy ${font_work}/MenuGlyphs.dds ${font_pages}/${font_name}_1.dds
    DEPENDS ${VT_DEJAVU_SANS} ${CMAKE_SOURCE_DIR}/tools/fontbake/FontBaker.cpp
            ${font_work}/MenuGlyphs.json ${font_work}/MenuGlyphs.dds
    COMMENT "Baking the ${font_name} font"
    VERBATIM)
  list(APPEND content_ui-win ${font_pages}/${font_name}_0.dds ${font_pages}/${font_name}_1.dds)
  list(APPEND ui_fonts ${font_work}/${font_name}.json)
endforeach()
# The Japanese page, which the UI shows in place of "Menu" under the "jp" locale: Debian's IPA
# Gothic (fonts-ipafont-gothic), baked with every character the Japanese tables use. They fill
# two text pages, so the glyph pictures are page 2 (datalint fails the build when a scene names a
# page that is not packed: the count here must follow the tables).
find_file(VT_IPA_GOTHIC ipag.ttf PATHS /usr/share/fonts/opentype/ipafont-gothic NO_DEFAULT_PATH)
if(NOT VT_IPA_GOTHIC)
  message(FATAL_ERROR "ipag.ttf not found: run scripts/install-deps.sh (fonts-ipafont-gothic)")
endif()
file(GLOB jp_tables CONFIGURE_DEPENDS ${content_dir}/ui/loc/jp/*.json)
list(SORT jp_tables)
# The news feed's Japanese texts (the packaged fallback has the same) are drawn with this page too.
list(APPEND jp_tables ${content_dir}/newsfeed/service/jp/STEAM_LINUX.json)
set(jp_text_options "")
foreach(table ${jp_tables})
  list(APPEND jp_text_options --text ${table})
endforeach()
add_custom_command(OUTPUT ${font_work}/Menu_JP.json ${font_pages}/Menu_JP_0.dds
                          ${font_pages}/Menu_JP_1.dds ${font_pages}/Menu_JP_2.dds
  COMMAND ${CMAKE_COMMAND} -E make_directory ${font_work} ${font_pages}
  COMMAND fontbake --size 22 --page 512 --chars 32-126 ${jp_text_options}
          --image-page ${font_work}/MenuGlyphs.json ${VT_IPA_GOTHIC} Menu_JP ${font_work}
  COMMAND ${CMAKE_COMMAND} -E copy ${font_work}/Menu_JP_0.dds ${font_pages}/Menu_JP_0.dds
  COMMAND ${CMAKE_COMMAND} -E copy ${font_work}/Menu_JP_1.dds ${font_pages}/Menu_JP_1.dds
  COMMAND ${CMAKE_COMMAND} -E copy ${font_work}/MenuGlyphs.dds ${font_pages}/Menu_JP_2.dds
  DEPENDS ${VT_IPA_GOTHIC} ${jp_tables} ${CMAKE_SOURCE_DIR}/tools/fontbake/FontBaker.cpp
          ${font_work}/MenuGlyphs.json ${font_work}/MenuGlyphs.dds
  COMMENT "Baking the Menu_JP font"
  VERBATIM)
list(APPEND content_ui-win ${font_pages}/Menu_JP_0.dds ${font_pages}/Menu_JP_1.dds
     ${font_pages}/Menu_JP_2.dds)
list(APPEND ui_fonts ${font_work}/Menu_JP.json)

# UI scenes and the localisation tables, one per locale.
vt_ui_scenes(FlyingText Help Main FrontCredits AttractMode Charselect Options InGame PrePostHud
             ButtonConfig PauseMenu PlatformOverlay)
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
vt_music("menu_intro menu_theme_intro" "menu_loop menu_theme_loop"
                   "charselect_loop charselect_loop"
                   "qz_intrologos startup_logos" "blankmusic blank"
                   "qz_attract_c attract_theme" "qz_attract_c_loop attract_theme_loop")
foreach(subscreen singlePlayer versusSTEAM training extras helpSTEAM leaderboardsSTEAM
                  lobbySTEAM)
  vt_content_copy(ui ${content_dir}/ui/MainMenu/${subscreen}.ini
                  temp/UI/Common/MainMenu/${subscreen}.ini)
endforeach()
# The option screens' menu files.
foreach(menu options voiceSettings_nonJP videoOptionsSTEAM exitgame leavefight exampleconfirm
             buttonconfigCOMP2 pausemenu pausemenuvs pausemenutr bgmselect)
  vt_content_copy(ui ${content_dir}/ui/options/${menu}.ini temp/UI/Common/Options/${menu}.ini)
endforeach()
vt_content_copy(ui ${content_dir}/ui/options/betaswitch.ini temp/UI/Common/Options/betaswitch.ini)
# The character-select screen's own pictures, drawn by picgen; data/content/ui/charselect/ mirrors
# the UI folder (Textures/...), where the UI renderer opens them.
# Portraits and icons draw the fighters' own figures (FIGURE), so they follow those sources too.
file(GLOB figure_sources CONFIGURE_DEPENDS ${content_dir}/characters/*.pic)
vt_ui_pictures(charselect DEPENDS ${figure_sources})
# The fight HUD's own pictures, drawn by picgen; data/content/ui/hud/ mirrors the UI folder, like
# the character select's. Its combo sayings (localisation keys by hit count) are copied.
# The palette-indexed portraits are match loading's, not the UI's (data/ContentHud.cmake).
vt_ui_pictures(hud EXCLUDE "^palettized/")
vt_content_copy(ui ${content_dir}/ui/hud/comboSayings.ini temp/UI/Common/InGame/comboSayings.ini)
# The cutscene player's dialogue scene and the sample story: its scene, its backdrop (the yard),
# the speakers' portraits drawn by picgen, and its script; the art gallery's and the credits'
# scenes beside them.
vt_ui_scenes(CutsceneCommon StoryYard ArtGallery Credits)
set(output ${ui_textures}/Story/yard01.dds)
add_custom_command(OUTPUT ${output}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ui_textures}/Story
  COMMAND picgen ${content_dir}/stage/yard.pic ${output}
  DEPENDS ${content_dir}/stage/yard.pic ${CMAKE_SOURCE_DIR}/tools/picgen/PictureWriter.cpp
  COMMENT "Drawing Story/yard01.dds"
  VERBATIM)
list(APPEND content_ui-win ${output})
set(story_portraits ${content_root}/ui-storyart/temp/story_export_art/Textures/Cutscenes2013)
set(portrait_sources ${content_dir}/ui/story/portraits)
# Folder, source, pose, portrait name: scripts name a portrait by a value unique in the cutscene.
foreach(portrait "Brasca brasca calm brasca_calm" "Brasca brasca win brasca_win"
                 "Lioth lioth calm lioth_calm")
  separate_arguments(portrait)
  list(GET portrait 0 folder)
  list(GET portrait 1 source)
  list(GET portrait 2 pose)
  list(GET portrait 3 portrait_name)
  set(output ${story_portraits}/${folder}/${portrait_name}.dds)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${story_portraits}/${folder}
    COMMAND picgen --pose ${pose} ${portrait_sources}/${source}.pic ${output}
    DEPENDS ${portrait_sources}/${source}.pic ${CMAKE_SOURCE_DIR}/tools/picgen/PictureSource.cpp
    COMMENT "Drawing the ${portrait_name} portrait"
    VERBATIM)
  list(APPEND content_ui-storyart ${output})
endforeach()
file(GLOB story_scripts CONFIGURE_DEPENDS RELATIVE ${content_dir}/ui/story ${content_dir}/ui/story/*.txt)
foreach(script ${story_scripts})
  vt_content_copy(ui ${content_dir}/ui/story/${script} temp/story/${script})
endforeach()
include(${data_dir}/ContentStory.cmake)
# The art gallery's pictures (drawn by picgen from data/content/ui/gallery/Textures/, mirroring
# the UI folder), and in the optional gallery package its tags and entries with their pictures
# and thumbnails (picgen sketches and the sample fighters' own poses).
set(gallery_source ${content_dir}/ui/gallery)
file(GLOB gallery_textures CONFIGURE_DEPENDS RELATIVE ${gallery_source}
     ${gallery_source}/Textures/ArtGallery/*.pic)
foreach(picture ${gallery_textures})
  get_filename_component(name ${picture} NAME_WE)
  set(output ${content_root}/ui-win/temp/UI/Win/Textures/ArtGallery/${name}.dds)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${content_root}/ui-win/temp/UI/Win/Textures/ArtGallery
    COMMAND picgen ${gallery_source}/${picture} ${output}
    DEPENDS ${gallery_source}/${picture} ${CMAKE_SOURCE_DIR}/tools/picgen/PictureWriter.cpp
    COMMENT "Drawing ${name}.dds"
    VERBATIM)
  list(APPEND content_ui-win ${output})
endforeach()
foreach(file tags.ini gallery.ini)
  vt_content_copy(ui-artgallery ${gallery_source}/${file} temp/UI/ArtGallery/${file})
endforeach()
set(gallery_assets ${content_root}/ui-artgallery/temp/UI/ArtGallery/Assets)
file(GLOB gallery_pictures CONFIGURE_DEPENDS ${gallery_source}/Assets/*.pic)
foreach(source ${gallery_pictures} ${content_dir}/stage/yard.pic)
  get_filename_component(name ${source} NAME_WE)
  add_custom_command(OUTPUT ${gallery_assets}/${name}.dds
    COMMAND ${CMAKE_COMMAND} -E make_directory ${gallery_assets}
    COMMAND picgen ${source} ${gallery_assets}/${name}.dds
    DEPENDS ${source} ${CMAKE_SOURCE_DIR}/tools/picgen/PictureWriter.cpp
    COMMENT "Drawing gallery ${name}.dds"
    VERBATIM)
  list(APPEND content_ui-artgallery ${gallery_assets}/${name}.dds)
endforeach()
# Picture name, fighter, pose.
foreach(pose_spec "brasca_stand Brasca stand" "brasca_kick Brasca kick" "lioth_stand Lioth stand"
                  "lioth_win Lioth win" "vesk_stand Vesk stand" "vesk_dash Vesk dash"
                  "maelis_stand Maelis stand" "maelis_cast Maelis cast" "gordak_stand Gordak stand"
                  "gordak_grab Gordak grab" "teodra_stand Teodra stand" "teodra_super Teodra super")
  separate_arguments(pose_spec)
  list(GET pose_spec 0 name)
  list(GET pose_spec 1 fighter)
  list(GET pose_spec 2 pose)
  add_custom_command(OUTPUT ${gallery_assets}/${name}.dds
    COMMAND ${CMAKE_COMMAND} -E make_directory ${gallery_assets}
    COMMAND picgen --pose ${pose} ${content_dir}/characters/${fighter}.pic ${gallery_assets}/${name}.dds
    DEPENDS ${content_dir}/characters/${fighter}.pic
            ${CMAKE_SOURCE_DIR}/tools/picgen/PictureSource.cpp
    COMMENT "Drawing gallery ${name}.dds"
    VERBATIM)
  list(APPEND content_ui-artgallery ${gallery_assets}/${name}.dds)
endforeach()
# The credits: their files and their picture.
foreach(file credits_2021.ini credits_contrib_2013.ini)
  vt_content_copy(ui ${content_dir}/ui/credits/${file} temp/UI/Common/Credits/${file})
endforeach()
set(output ${content_root}/ui-win/temp/UI/Win/Textures/Credits/credits_fighters01.dds)
add_custom_command(OUTPUT ${output}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${content_root}/ui-win/temp/UI/Win/Textures/Credits
  COMMAND picgen ${content_dir}/ui/credits/Textures/Credits/credits_fighters01.pic ${output}
  DEPENDS ${content_dir}/ui/credits/Textures/Credits/credits_fighters01.pic
          ${CMAKE_SOURCE_DIR}/tools/picgen/PictureWriter.cpp
  COMMENT "Drawing credits_fighters01.dds"
  VERBATIM)
list(APPEND content_ui-win ${output})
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

include(${data_dir}/ContentWeb.cmake)
include(${data_dir}/ContentMenus.cmake)
# The fight HUD's and the character select's own content.
include(${data_dir}/ContentHud.cmake)
include(${data_dir}/ContentChallenges.cmake)

# Shader files assembled from shared pieces.
include(${data_dir}/shaders/Shaders.cmake)
include(${data_dir}/ContentLobby.cmake)
include(${data_dir}/ContentTraining.cmake)
include(${data_dir}/ContentOnline.cmake)
include(${data_dir}/ContentLobbyOptions.cmake)
include(${data_dir}/ContentTrainingOptions.cmake)
include(${data_dir}/ContentDialogs.cmake)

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
