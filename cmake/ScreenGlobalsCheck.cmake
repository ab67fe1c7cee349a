# vt_check_screen_globals(<files> <exempt> [<kinds>]): fails the configure step when one of
# <files> other than the <exempt> ones reaches one of the game's globals a screen must not touch,
# naming the file and the line: the shell (`shell`: ScreenShell::Get), the save file (`saves`:
# theSaveData), the options' statics (`options`: GameOptions::), the text table's instance
# (`texts`: Localizer::Instance), the platform (`platform`: Steam...() calls) or the record of
# every screen family's answers (`seams`: ...Seams(), which only the view table reads to hand
# each screen its families). <kinds> picks some of them (all when left out). Screens are handed
# what they use in their constructor.
function(vt_check_screen_globals files exempt)
  cmake_policy(SET CMP0057 NEW)
  set(kinds ${ARGN})
  if(NOT kinds)
    set(kinds shell saves options texts platform seams)
  endif()
  set(pattern_shell "ScreenShell[ \t]*::[ \t]*Get[^A-Za-z0-9_]")
  set(pattern_saves "(^|[^A-Za-z0-9_])theSaveData([^A-Za-z0-9_]|$)")
  set(pattern_options "(^|[^A-Za-z0-9_])GameOptions[ \t]*::")
  set(pattern_texts "Localizer[ \t]*::[ \t]*Instance[^A-Za-z0-9_]")
  set(pattern_platform "(^|[^A-Za-z0-9_:.>])Steam[A-Za-z0-9_]*[ \t]*\\(")
  set(pattern_seams "(\\.|->)[ \t]*Seams[ \t]*\\(")
  # CMake's expressions allow few groups: one pass per global.
  set(globals "")
  foreach(kind ${kinds})
    list(APPEND globals "${pattern_${kind}}")
  endforeach()
  foreach(file ${files})
    if(file IN_LIST exempt)
      continue()
    endif()
    foreach(global ${globals})
      file(STRINGS ${file} hits REGEX "${global}")
      foreach(hit ${hits})
        string(STRIP "${hit}" hit)
        if(NOT hit MATCHES "^//")
          message(FATAL_ERROR "${file} reaches a game global (\"${hit}\"): a screen asks its "
                              "context instead")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()
