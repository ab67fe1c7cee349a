# vt_check_screen_globals(<files> <exempt>): fails the configure step when one of <files> other
# than the <exempt> ones reaches one of the game's globals a screen must not touch: the shell
# (`ScreenShell::Get`), the save file (`theSaveData`), the options' statics (`GameOptions::`),
# the text table's instance (`Localizer::Instance`) or the platform's `Steam...()` calls, naming
# the file and the line. Screens reach them through their context (ui/views/UIScreenContext.h).
function(vt_check_screen_globals files exempt)
  cmake_policy(SET CMP0057 NEW)
  # CMake's expressions allow few groups: one pass per global.
  set(globals "ScreenShell[ \t]*::[ \t]*Get[^A-Za-z0-9_]" "(^|[^A-Za-z0-9_])theSaveData([^A-Za-z0-9_]|$)"
      "(^|[^A-Za-z0-9_])GameOptions[ \t]*::" "Localizer[ \t]*::[ \t]*Instance[^A-Za-z0-9_]"
      "(^|[^A-Za-z0-9_:.>])Steam[A-Za-z0-9_]*[ \t]*\\(")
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
