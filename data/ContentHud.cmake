# The fight HUD's and the character select's content beside data/Content.cmake (included from
# it, in its scope): the character select's music; each fighter's super-flash and knock-out
# cards, which match loading reads from "temp/true_color_hud/" ("super_<name>01.dds" and
# "dead_<name>.dds"), drawn by picgen from the fighter's own figure in its super and down poses;
# its palette-indexed HUD portrait ("temp/palettized_hud_art/character_<name>_colors.pcx",
# from data/content/ui/hud/palettized/), which the HUD draws in the palette the fighter fights in;
# and the sprite set the character select stands on its pedestals
# ("temp/true_color_sprites/character_select_<name>.spr.msb" and its atlas, the fighter's stand
# pose; its palette pictures come from charasm in data/Content.cmake).

# The character select's music: its opening and its loop.
vt_music("select_intro charselect_intro" "select_loop charselect_loop")

set(hud_cards ${content_root}/characters-ruvur/temp/true_color_hud)
foreach(fighter ${roster})
  string(TOLOWER ${fighter} name)
  foreach(card "super_${name}01 super" "dead_${name} down")
    separate_arguments(card)
    list(GET card 0 card_name)
    list(GET card 1 pose)
    set(output ${hud_cards}/${card_name}.dds)
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${hud_cards}
      COMMAND picgen --pose ${pose} ${content_dir}/characters/${fighter}.pic ${output}
      DEPENDS ${content_dir}/characters/${fighter}.pic
              ${CMAKE_SOURCE_DIR}/tools/picgen/PictureSource.cpp
      COMMENT "Drawing the ${card_name} card"
      VERBATIM)
    list(APPEND content_characters-ruvur ${output})
  endforeach()
endforeach()

set(hud_portraits ${content_root}/characters-ruvur/temp/palettized_hud_art)
foreach(fighter ${roster})
  string(TOLOWER ${fighter} name)
  set(source ${content_dir}/ui/hud/palettized/character_${name}.pic)
  set(output ${hud_portraits}/character_${name}_colors.pcx)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${hud_portraits}
    COMMAND picgen ${source} ${output}
    DEPENDS ${source} ${content_dir}/characters/${fighter}.pic
            ${CMAKE_SOURCE_DIR}/tools/picgen/PictureWriter.cpp
            ${CMAKE_SOURCE_DIR}/tools/picgen/PictureSource.cpp
    COMMENT "Drawing the character_${name}_colors portrait"
    VERBATIM)
  list(APPEND content_characters-ruvur ${output})
endforeach()

foreach(fighter ${roster})
  string(TOLOWER ${fighter} name)
  set(base ${select_sprites}/character_select_${name})
  # The pose stands on the frame's origin, as the fight draws it.
  file(STRINGS ${content_dir}/characters/${fighter}.chr.in origin_line REGEX "^[ \t]*ORIGIN "
       LIMIT_COUNT 1)
  string(REGEX MATCH "ORIGIN ([0-9-]+) ([0-9-]+)" origin_match "${origin_line}")
  if(NOT origin_match)
    message(FATAL_ERROR "characters/${fighter}.chr.in: no ORIGIN line for its select sprite")
  endif()
  add_custom_command(OUTPUT ${base}.spr.msb ${base}.dds
    COMMAND ${CMAKE_COMMAND} -E make_directory ${select_sprites}
    COMMAND picgen --sprite-set stand ${content_dir}/characters/${fighter}.pic
            ${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${base}
    DEPENDS ${content_dir}/characters/${fighter}.pic
            ${CMAKE_SOURCE_DIR}/tools/picgen/SpriteSetWriter.cpp
            ${CMAKE_SOURCE_DIR}/tools/picgen/PictureSource.cpp
    COMMENT "Drawing the character_select_${name} sprite set"
    VERBATIM)
  list(APPEND content_sprites ${base}.spr.msb ${base}.dds)
endforeach()
