# One static library per layout folder, one GoogleTest executable per library, one benchmark
# executable per library. Sources are found by folder so adding a class needs no CMake edit.
#
# Libraries call each other in both directions at link time (the engine library's file hooks live
# in the shell, the shell creates the scene), so every executable links all of them as one group.

set_property(GLOBAL PROPERTY VT_LIBS "")
set_property(GLOBAL PROPERTY VT_COMPONENTS "")

function(vt_component name srcdir)
  cmake_parse_arguments(ARG "EXCLUDE_MAINS" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${srcdir}/*.cpp ${CMAKE_SOURCE_DIR}/${srcdir}/*.c)
  foreach(ex ${ARG_EXCLUDE})
    list(REMOVE_ITEM srcs ${CMAKE_SOURCE_DIR}/${ex})
  endforeach()
  if(ARG_EXCLUDE_MAINS)
    list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  endif()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC vt_deps)
    set_property(GLOBAL APPEND PROPERTY VT_LIBS ${name})
  endif()
  set_property(GLOBAL APPEND PROPERTY VT_COMPONENTS "${name}|${srcdir}")
endfunction()

function(vt_include_z_components)
  file(GLOB areas LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/include_Z/*)
  foreach(area ${areas})
    if(IS_DIRECTORY ${area})
      get_filename_component(area_name ${area} NAME)
      vt_component(Z_${area_name} include_Z/${area_name})
    endif()
  endforeach()
endfunction()

# Links a target against every project library and the third-party packages.
function(vt_link_game target)
  get_property(libs GLOBAL PROPERTY VT_LIBS)
  if(libs)
    list(JOIN libs "," joined)
    target_link_libraries(${target} PRIVATE "$<LINK_GROUP:RESCAN,${joined}>")
  endif()
  target_link_libraries(${target} PRIVATE vt_deps)
endfunction()

function(vt_add_test_executable exe files label)
  add_executable(${exe} ${files})
  # Test discovery splits a list-valued ENVIRONMENT property, so the drivers are set by running
  # each test executable (discovery included) through env.
  set_target_properties(${exe} PROPERTIES CROSSCOMPILING_EMULATOR "env;${ARGN}")
  target_link_libraries(${exe} PRIVATE vt_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  vt_link_game(${exe})
  gtest_discover_tests(${exe}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${label}")
endfunction()

function(vt_finish_components)
  get_property(components GLOBAL PROPERTY VT_COMPONENTS)
  if(VANTORELLE_TESTS)
    file(GLOB_RECURSE support CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/common/*.cpp)
    add_library(vt_testsupport STATIC ${support})
    target_link_libraries(vt_testsupport PUBLIC vt_deps GTest::gtest)
    target_compile_definitions(vt_testsupport PUBLIC
      VT_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VT_BINARY_DIR="${CMAKE_BINARY_DIR}")
  endif()
  foreach(entry ${components})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 name)
    list(GET parts 1 srcdir)
    if(VANTORELLE_TESTS)
      file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${srcdir}/*.cpp)
      set(gl_tests ${tests})
      list(FILTER gl_tests INCLUDE REGEX "GLTest\\.cpp$")
      list(FILTER tests EXCLUDE REGEX "GLTest\\.cpp$")
      if(tests)
        # Unit tests are headless even under Xvfb: without DISPLAY the fatal-error box of a death
        # test fails at once instead of waiting for a click on the X display.
        vt_add_test_executable(${name}_tests "${tests}" "unit"
          "-u;DISPLAY;SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
      endif()
      # Tests that need an OpenGL context run on the X display the test command provides (Xvfb).
      if(gl_tests)
        vt_add_test_executable(${name}_gl_tests "${gl_tests}" "gl" "SDL_AUDIODRIVER=dummy")
      endif()
    endif()
    if(VANTORELLE_BENCH)
      file(GLOB_RECURSE benches CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/${srcdir}/*.cpp)
      if(benches)
        add_executable(bench_${name} ${benches})
        target_link_libraries(bench_${name} PRIVATE benchmark::benchmark benchmark::benchmark_main)
        vt_link_game(bench_${name})
      endif()
    endif()
  endforeach()
endfunction()

# tools/<name>/main.cpp becomes the command-line tool build/bin/<name>.
function(vt_tool_executables)
  file(GLOB mains CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/*/main.cpp)
  foreach(main ${mains})
    get_filename_component(dir ${main} DIRECTORY)
    get_filename_component(tool ${dir} NAME)
    add_executable(${tool} ${main})
    vt_link_game(${tool})
  endforeach()
endfunction()

# Sample data, keys and generated sources, added by data/Data.cmake once it exists.
function(vt_data_targets)
  if(EXISTS ${CMAKE_SOURCE_DIR}/data/Data.cmake)
    include(${CMAKE_SOURCE_DIR}/data/Data.cmake)
  endif()
endfunction()
