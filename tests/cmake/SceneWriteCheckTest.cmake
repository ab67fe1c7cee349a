# The configure step's check that other libraries do not write the scene's fields
# (cmake/SceneWriteCheck.cmake), run over a table of source lines: each line is written to a file
# of its own and checked in a separate CMake run, since a finding stops the run that makes it.
# The lines carry no semicolons: they would split the table's entries.
# Run with -DSOURCE_DIR=<tree> -DWORK_DIR=<scratch folder>.
set(cases
  "pScene->mPaused = true|write"
  "    scene->mFight.mRoundTimer += 3|write"
  "GameState::pScene->mScenarioName = name|write"
  "++pScene->mSlowMotionFrameCounter|write"
  "pScene->mTrainingOverlays.mReplayOverlaySettings[1] = true|write"
  "f(scene->mFightType--)|write"
  "const int t = pScene->Fight().mRoundTimer|read"
  "if (scene->mSceneState == 4) {}|read"
  "pScene->SetScenarioName(name)|read"
  "// pScene->mPaused = true|read"
  "copy->mScene = original->mScene|read"
  "mLabel->mScene = mScene|read")
file(MAKE_DIRECTORY ${WORK_DIR})
set(failures 0)
set(index 0)
foreach(row ${cases})
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 line)
  list(GET parts 1 expected)
  set(file ${WORK_DIR}/case${index}.cpp)
  file(WRITE ${file} "${line}\n")
  file(WRITE ${WORK_DIR}/run${index}.cmake
       "include(${SOURCE_DIR}/cmake/SceneWriteCheck.cmake)\nvt_check_scene_writes(\"${file}\")\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -P ${WORK_DIR}/run${index}.cmake
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(rc EQUAL 0)
    set(found read)
  else()
    set(found write)
  endif()
  if(NOT found STREQUAL expected)
    message(SEND_ERROR "\"${line}\": expected ${expected}, the check found ${found}")
    math(EXPR failures "${failures} + 1")
  endif()
  math(EXPR index "${index} + 1")
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} case(s) of the scene write check failed")
endif()
