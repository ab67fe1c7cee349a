# The news feed's packaged content: the fallback feed the game reads when the web service gives
# none ("newsfeed/fallback.json", every language), the banner and pop-up pictures it names, drawn
# by picgen from data/content/newsfeed/pictures/<banner|popup>/, and the blank picture the news
# sprites show where an item names none. The feed the platform service serves by locale lies in
# data/content/newsfeed/service/ (scripts/run.sh hands that folder to platformd --news).
# Included from Content.cmake; adds to content_ui-win.

vt_content_copy(ui-win ${content_dir}/newsfeed/fallback.json newsfeed/fallback.json)
set(news_pictures_source ${content_dir}/newsfeed/pictures)
file(GLOB_RECURSE news_pictures CONFIGURE_DEPENDS RELATIVE ${news_pictures_source}
     ${news_pictures_source}/*.pic)
file(GLOB news_figure_sources CONFIGURE_DEPENDS ${content_dir}/characters/*.pic)
foreach(picture ${news_pictures})
  get_filename_component(folder ${picture} DIRECTORY)
  get_filename_component(name ${picture} NAME_WE)
  set(output ${content_root}/ui-win/newsfeed/textures/${folder}/${name}.dds)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${content_root}/ui-win/newsfeed/textures/${folder}
    COMMAND picgen ${news_pictures_source}/${picture} ${output}
    DEPENDS ${news_pictures_source}/${picture} ${news_figure_sources}
            ${CMAKE_SOURCE_DIR}/tools/picgen/PictureWriter.cpp
            ${CMAKE_SOURCE_DIR}/tools/picgen/PictureSource.cpp
    COMMENT "Drawing news picture ${folder}/${name}.dds"
    VERBATIM)
  list(APPEND content_ui-win ${output})
endforeach()
set(output ${ui_textures}/NewsFeed/blank_texture.dds)
add_custom_command(OUTPUT ${output}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ui_textures}/NewsFeed
  COMMAND picgen ${content_dir}/ui/pictures/news_blank01.pic ${output}
  DEPENDS ${content_dir}/ui/pictures/news_blank01.pic
          ${CMAKE_SOURCE_DIR}/tools/picgen/PictureWriter.cpp
  COMMENT "Drawing NewsFeed/blank_texture.dds"
  VERBATIM)
list(APPEND content_ui-win ${output})
