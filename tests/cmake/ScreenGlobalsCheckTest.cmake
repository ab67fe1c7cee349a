# The configure step's check that screens reach no game globals (cmake/ScreenGlobalsCheck.cmake),
# run over a table of source lines: each line is written to a file of its own and checked in a
# separate CMake run, since a finding stops the run that makes it. One more case shows that an
# exempt file passes. The lines carry no semicolons: they would split the table's entries.
# Run with -DSOURCE_DIR=<tree> -DWORK_DIR=<scratch folder>.
set(cases
  "if (ScreenShell::Get().BetaActive()) {|global"
  "    theSaveData.SaveOptionsContainer(*options)|global"
  "const int size = GameOptions::GetUISize()|global"
  "f(GameOptions::kLanguage)|global"
  "mSystem->LoadScene(name, Localizer::Instance(), &scene)|global"
  "if (SteamUser() != nullptr) {|global"
  "auto* friends = SteamFriends ()|global"
  "return Make(c, v, c.UI().Seams().Menus())|global"
  "const UIGameSeams& all = ui->Seams ()|global"
  "OptionsContainer* options = mOptions.GameOptions()|clean"
  "UIGameSeams seams = UIGameSeams::Of(game)|clean"
  "const std::string& text = Localizer::TextOf(key)|clean"
  "mySaveData.Get(key)|clean"
  "game.SteamUserName()|clean"
  "ScreenShell::Install(&shell)|clean"
  "// ScreenShell::Get().BetaActive()|clean")
file(MAKE_DIRECTORY ${WORK_DIR})
set(failures 0)
set(index 0)
function(run_check file exempt result)
  file(WRITE ${file}.cmake
       "include(${SOURCE_DIR}/cmake/ScreenGlobalsCheck.cmake)\n"
       "vt_check_screen_globals(\"${file}\" \"${exempt}\")\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -P ${file}.cmake RESULT_VARIABLE rc OUTPUT_QUIET
                  ERROR_QUIET)
  if(rc EQUAL 0)
    set(${result} clean PARENT_SCOPE)
  else()
    set(${result} global PARENT_SCOPE)
  endif()
endfunction()
foreach(row ${cases})
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 line)
  list(GET parts 1 expected)
  set(file ${WORK_DIR}/case${index}.cpp)
  file(WRITE ${file} "${line}\n")
  run_check(${file} "" found)
  if(NOT found STREQUAL expected)
    message(SEND_ERROR "\"${line}\": expected ${expected}, the check found ${found}")
    math(EXPR failures "${failures} + 1")
  endif()
  math(EXPR index "${index} + 1")
endforeach()
# A check of some kinds only: the shell alone refuses the shell and lets the save file pass.
set(file ${WORK_DIR}/kinds.cpp)
file(WRITE ${file} "theSaveData.Get(key)\n")
file(WRITE ${file}.cmake
     "include(${SOURCE_DIR}/cmake/ScreenGlobalsCheck.cmake)\n"
     "vt_check_screen_globals(\"${file}\" \"\" shell)\n")
execute_process(COMMAND ${CMAKE_COMMAND} -P ${file}.cmake RESULT_VARIABLE rc OUTPUT_QUIET
                ERROR_QUIET)
if(NOT rc EQUAL 0)
  message(SEND_ERROR "the shell-only check refused the save file")
  math(EXPR failures "${failures} + 1")
endif()
file(WRITE ${file} "ScreenShell::Get().Input()\n")
execute_process(COMMAND ${CMAKE_COMMAND} -P ${file}.cmake RESULT_VARIABLE rc OUTPUT_QUIET
                ERROR_QUIET)
if(rc EQUAL 0)
  message(SEND_ERROR "the shell-only check let the shell pass")
  math(EXPR failures "${failures} + 1")
endif()
set(file ${WORK_DIR}/exempt.cpp)
file(WRITE ${file} "theSaveData.Get(key)\n")
run_check(${file} "${file}" found)
if(NOT found STREQUAL clean)
  message(SEND_ERROR "an exempt file was refused")
  math(EXPR failures "${failures} + 1")
endif()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} case(s) of the screen globals check failed")
endif()
