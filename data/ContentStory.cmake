# The story's content beyond its first scene: the harbor and foundry cutscene scenes and their
# backdrops, the portraits of the four fighters who join the story, and the English voice of every
# story text. Included from Content.cmake after the story's first scene and portraits, whose
# variables it uses (story_portraits, portrait_sources, ui_textures, font_work, ui_fonts).

vt_ui_scenes(StoryHarbor StoryFoundry)

# The cutscenes' music (each script's "Music:" line names its pair): the yard's, the harbor's and
# the foundry's themes, an opening and a loop each.
vt_music("qz_x1_intro qz_x1_intro" "qz_x1_loop qz_x1_loop" "qz_x2_intro qz_x2_intro"
         "qz_x2_loop qz_x2_loop" "qz_x3_intro qz_x3_intro" "qz_x3_loop qz_x3_loop")
# The credits' music: their opening and their loop, which the gallery's music menu plays too.
vt_music("vant_end_OneMomentMore credits_intro" "qz_s3_extracredit credits_loop")

# Backdrop name and its picture source.
foreach(backdrop "harbor01 ${content_dir}/stage/harbor.pic"
                 "foundry01 ${content_dir}/ui/story/foundry.pic")
  separate_arguments(backdrop)
  list(GET backdrop 0 backdrop_name)
  list(GET backdrop 1 backdrop_source)
  set(output ${ui_textures}/Story/${backdrop_name}.dds)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ui_textures}/Story
    COMMAND picgen ${backdrop_source} ${output}
    DEPENDS ${backdrop_source} ${CMAKE_SOURCE_DIR}/tools/picgen/PictureWriter.cpp
    COMMENT "Drawing Story/${backdrop_name}.dds"
    VERBATIM)
  list(APPEND content_ui-win ${output})
endforeach()

foreach(fighter Vesk Maelis Gordak Teodra)
  string(TOLOWER ${fighter} source)
  set(output ${story_portraits}/${fighter}/${source}_calm.dds)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${story_portraits}/${fighter}
    COMMAND picgen --pose calm ${portrait_sources}/${source}.pic ${output}
    DEPENDS ${portrait_sources}/${source}.pic ${CMAKE_SOURCE_DIR}/tools/picgen/PictureSource.cpp
    COMMENT "Drawing the ${source}_calm portrait"
    VERBATIM)
  list(APPEND content_ui-storyart ${output})
endforeach()

# Voices: the text comes from the English table, so a changed line is spoken anew.
set(story_texts ${content_dir}/ui/loc/en/Story.json)
file(READ ${story_texts} story_texts_json)
set(story_voice_work ${content_work}/story_voices)
set(story_voice_root ${content_root}/story_vo-win/temp/story_VO/lang_en)
file(STRINGS ${content_dir}/ui/story/voices.list story_voice_lines)
foreach(voice_line ${story_voice_lines})
  if(voice_line MATCHES "^SPEAKER ([a-z]+) ([a-z0-9+-]+) ([0-9]+) ([0-9]+)$")
    set(speaker_${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4})
  elseif(voice_line MATCHES "^LINE ([A-Z0-9_]+) ([a-z]+)$")
    set(key ${CMAKE_MATCH_1})
    set(speaker ${CMAKE_MATCH_2})
    if(NOT DEFINED speaker_${speaker})
      message(FATAL_ERROR "ui/story/voices.list: no SPEAKER line for \"${speaker}\" (${key})")
    endif()
    string(JSON text ERROR_VARIABLE text_error GET "${story_texts_json}" ${key})
    if(text_error)
      message(FATAL_ERROR "ui/story/voices.list: ${key} is not in loc/en/Story.json")
    endif()
    list(GET speaker_${speaker} 0 voice)
    list(GET speaker_${speaker} 1 pitch)
    list(GET speaker_${speaker} 2 speed)
    set(output ${story_voice_root}/${key}_EN.wav)
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${story_voice_work} ${story_voice_root}
      COMMAND ${VT_ESPEAK} -v ${voice} -p ${pitch} -s ${speed}
              -w ${story_voice_work}/${key}.raw.wav ${text}
      COMMAND ${VT_SOX} ${story_voice_work}/${key}.raw.wav -r 22050 -c 1 -b 16 ${output}
              highpass 80 norm -3
      DEPENDS ${story_texts} ${content_dir}/ui/story/voices.list
      COMMENT "Speaking ${key}"
      VERBATIM)
    list(APPEND content_story_vo-win ${output})
  elseif(NOT voice_line MATCHES "^#" AND NOT voice_line STREQUAL "")
    message(FATAL_ERROR "ui/story/voices.list: not a SPEAKER or LINE line: ${voice_line}")
  endif()
endforeach()
