# Writes a character source from its template with the art budgets filled in from the sizes of
# the pictures it is assembled from (the files listed in PICTURES/poses.stamp).
#   cmake -DTEMPLATE=<x.chr.in> -DPICTURES=<folder> -DOUTPUT=<x.chr> -P ArtSizes.cmake
# @ART_SIZES@ becomes: largest assist, largest frame, always loaded, point character, help art.
file(STRINGS ${PICTURES}/poses.stamp pictures)
set(total 0)
set(largest 0)
foreach(picture ${pictures})
  file(SIZE ${PICTURES}/${picture} size)
  math(EXPR total "${total} + ${size}")
  if(size GREATER largest)
    set(largest ${size})
  endif()
endforeach()
file(READ ${TEMPLATE} text)
string(REPLACE "@ART_SIZES@" "${total} ${largest} ${total} ${total} ${total}" text "${text}")
file(WRITE ${OUTPUT}.new "${text}")
# Left untouched when equal, so an unchanged character is not assembled again.
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUTPUT}.new ${OUTPUT})
