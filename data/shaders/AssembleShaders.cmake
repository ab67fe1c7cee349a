# Assembles shader files from shared pieces: every line that is exactly
#   #include "name"
# is replaced by the text of pieces/name (which may include further pieces). Run as
#   cmake -DSOURCE=<folder> -DOUTPUT=<folder> -P AssembleShaders.cmake
# for every *.glsl directly in SOURCE. GLSL 1.20 has no include of its own; this keeps one copy of
# the text that several techniques share. An output is rewritten only when its bytes change.

if(NOT SOURCE OR NOT OUTPUT)
  message(FATAL_ERROR "AssembleShaders: SOURCE and OUTPUT folders are needed")
endif()

# Replaces include lines until none is left; a piece that includes itself, directly or not,
# stops the build instead of looping.
function(assemble_text text_var out_var)
  set(text "\n${${text_var}}")
  set(rounds 0)
  while(text MATCHES "\n#include \"([^\"\n]+)\"\n")
    set(name "${CMAKE_MATCH_1}")
    set(piece_path ${SOURCE}/pieces/${name})
    if(NOT EXISTS ${piece_path})
      message(FATAL_ERROR "AssembleShaders: ${CURRENT_FILE} includes ${name}, which is no piece")
    endif()
    math(EXPR rounds "${rounds} + 1")
    if(rounds GREATER 64)
      message(FATAL_ERROR "AssembleShaders: the pieces of ${CURRENT_FILE} include each other")
    endif()
    file(READ ${piece_path} piece)
    string(REPLACE "\n#include \"${name}\"\n" "\n${piece}" text "${text}")
  endwhile()
  string(SUBSTRING "${text}" 1 -1 text)
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

file(GLOB sources ${SOURCE}/*.glsl)
file(MAKE_DIRECTORY ${OUTPUT})
foreach(source ${sources})
  get_filename_component(name ${source} NAME)
  set(CURRENT_FILE ${name})
  file(READ ${source} text)
  assemble_text(text text)
  set(old "")
  if(EXISTS ${OUTPUT}/${name})
    file(READ ${OUTPUT}/${name} old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE ${OUTPUT}/${name} "${text}")
  endif()
endforeach()
