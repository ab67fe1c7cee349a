# Components: one static library per layout folder, one GoogleTest executable and one benchmark
# executable per library. Sources are found by folder, so adding a class needs no CMake edit.
#
# Declaring a component (in CMakeLists.txt, lowest first):
#
#   vt_component(<name> <dir>
#                [DEPENDS <component>...]    # project libraries its sources call, linked PUBLIC
#                [PACKAGES <vt::Package>...] # third-party packages its own sources use
#                                            # (cmake/Dependencies.cmake), linked PUBLIC
#                [SOURCES <glob>...]         # only these files of <dir> (globs relative to <dir>)
#                [EXCLUDE_SOURCES <glob>...] # all files of <dir> but these (globs relative to
#                                            # <dir>), e.g. where another component takes them
#                [EXCLUDE <path>...]         # files to leave out (paths from the source root)
#                [EXCLUDE_MAINS]             # leave out every main.cpp
#                [TEST_DEPENDS <component>...]
#                                            # what its tests and benchmarks link besides it, for
#                                            # fixtures made with the system's own writers (e.g.
#                                            # the package packer in tools)
#                [TEST_SOURCES <glob>...]    # test and benchmark files of a shared folder it
#                                            # takes although named after another's class (they
#                                            # run that class through this component)
#                [POISONED]                  # fight or rollback code: every source must include
#                                            # morvane/poison_clock.h last (checked here)
#                [POISON_EXEMPT <path>...])  # its seams that may read a clock
#
#   e.g. vt_component(render render DEPENDS system PACKAGES vt::SDL2 vt::OpenGL)
#
# A library gets nothing it does not declare: a call into a library it does not DEPEND on (for
# instance up the layers) fails to link in that library's own tests. A component may DEPEND only
# on components declared before it, so the declaration order is the build order and has no cycles.
#
# Tests: tests/<dir>/**/*Test.cpp form <name>_tests, *GLTest.cpp form <name>_gl_tests; benchmarks
# bench/<dir>/**/*.cpp form bench_<name>. Each links its own library (and so what it declares),
# plus its TEST_DEPENDS and the test support library. Where several components share <dir>, a
# test or benchmark file goes with the component that holds the class it is named after
# (<Class>Test.cpp, <Class>GLTest.cpp, <Class>Bench.cpp) unless another takes it with
# TEST_SOURCES, and a file named after no class there goes with the last of them declared (the
# top one).
#
# Whole programs: vt_link(<target> <component>...) links what a tool or the game uses;
# vt_link_all(<target>) links every component (fuzz targets).
#
# The include_Z/<area> components come from vt_include_z_components, which takes the area table
# (see CMakeLists.txt): AREA <area> [DEPENDS ...] [PACKAGES ...] per area, in build order. The
# table may be split over several calls with other components declared between them.

set_property(GLOBAL PROPERTY VT_COMPONENTS "")

function(vt_component name srcdir)
  set(lists EXCLUDE DEPENDS PACKAGES SOURCES EXCLUDE_SOURCES TEST_DEPENDS TEST_SOURCES
            POISON_EXEMPT)
  cmake_parse_arguments(ARG "EXCLUDE_MAINS;POISONED" "" "${lists}" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vt_component(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  get_property(declared GLOBAL PROPERTY VT_COMPONENTS)
  foreach(dep ${ARG_DEPENDS})
    if(NOT dep IN_LIST declared)
      message(FATAL_ERROR "vt_component(${name}): DEPENDS ${dep}, which is not declared before it")
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY VT_DEPENDS_${name} ${ARG_DEPENDS})
  set_property(GLOBAL PROPERTY VT_TEST_DEPENDS_${name} ${ARG_TEST_DEPENDS})
  set_property(GLOBAL PROPERTY VT_TEST_SOURCES_${name} ${ARG_TEST_SOURCES})

  set(base ${CMAKE_SOURCE_DIR}/${srcdir})
  if(ARG_SOURCES)
    set(globs "")
    foreach(pattern ${ARG_SOURCES})
      list(APPEND globs ${base}/${pattern})
    endforeach()
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${globs})
  else()
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${base}/*.cpp ${base}/*.c)
  endif()
  if(ARG_EXCLUDE_SOURCES)
    set(globs "")
    foreach(pattern ${ARG_EXCLUDE_SOURCES})
      list(APPEND globs ${base}/${pattern})
    endforeach()
    file(GLOB_RECURSE excluded CONFIGURE_DEPENDS ${globs})
    if(excluded)
      list(REMOVE_ITEM srcs ${excluded})
    endif()
  endif()
  foreach(ex ${ARG_EXCLUDE})
    list(REMOVE_ITEM srcs ${CMAKE_SOURCE_DIR}/${ex})
  endforeach()
  if(ARG_EXCLUDE_MAINS)
    list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  endif()

  if(ARG_POISONED)
    vt_check_poisoned(${name} "${srcs}" "${ARG_POISON_EXEMPT}")
  endif()

  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC vt_base ${ARG_DEPENDS} ${ARG_PACKAGES})
  else()
    # A folder with no sources yet still passes on what it declares.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE vt_base ${ARG_DEPENDS} ${ARG_PACKAGES})
  endif()
  set_property(GLOBAL PROPERTY VT_SOURCES_${name} ${srcs})
  set_property(GLOBAL APPEND PROPERTY VT_COMPONENTS ${name})
  set_property(GLOBAL APPEND PROPERTY VT_FOLDER_${srcdir} ${name})
  set_property(GLOBAL PROPERTY VT_DIR_${name} ${srcdir})
endfunction()

# Every source of `name` but the exempt ones includes the poison header as its last include.
function(vt_check_poisoned name srcs exempt)
  set(exempt_paths "")
  foreach(path ${exempt})
    list(APPEND exempt_paths ${CMAKE_SOURCE_DIR}/${path})
  endforeach()
  foreach(src ${srcs})
    if(NOT src IN_LIST exempt_paths)
      file(STRINGS ${src} includes REGEX "^#[ \t]*include")
      list(GET includes -1 last)
      if(NOT last MATCHES "\"morvane/poison_clock\.h\"")
        message(FATAL_ERROR "${src} (${name}) must include \"morvane/poison_clock.h\" last")
      endif()
    endif()
  endforeach()
endfunction()

# One component Z_<area> per include_Z/<area> folder. The table names each area's DEPENDS and
# PACKAGES: AREA Character DEPENDS system AREA Controls DEPENDS Z_Character ...; areas are declared
# in table order, then any folder the table does not name, with no dependencies. Every area is
# POISONED (fight code).
function(vt_include_z_components)
  set(area "")
  set(order "")
  foreach(word ${ARGN})
    if(word STREQUAL "AREA")
      set(expect_area TRUE)
    elseif(expect_area)
      set(area ${word})
      list(APPEND order ${area})
      set(args_${area} "")
      set(expect_area FALSE)
    else()
      list(APPEND args_${area} ${word})
    endif()
  endforeach()
  file(GLOB folders LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/include_Z/*)
  set(present "")
  foreach(folder ${folders})
    if(IS_DIRECTORY ${folder})
      get_filename_component(area_name ${folder} NAME)
      list(APPEND present ${area_name})
    endif()
  endforeach()
  # Fight code reads no clock and no unseeded generator.
  foreach(area_name ${order})
    if(area_name IN_LIST present)
      vt_component(Z_${area_name} include_Z/${area_name} POISONED ${args_${area_name}})
    endif()
  endforeach()
  # The table may be split over several calls (libraries between the areas); an area present but
  # listed in none is declared by vt_finish_components.
  set_property(GLOBAL APPEND PROPERTY VT_Z_AREAS_LISTED ${order})
endfunction()

function(vt_unlisted_include_z_components)
  get_property(listed GLOBAL PROPERTY VT_Z_AREAS_LISTED)
  file(GLOB folders LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/include_Z/*)
  foreach(folder ${folders})
    get_filename_component(area_name ${folder} NAME)
    if(IS_DIRECTORY ${folder} AND NOT area_name IN_LIST listed)
      vt_component(Z_${area_name} include_Z/${area_name} POISONED)
    endif()
  endforeach()
endfunction()

# Links a target to the given components (and through them what they declare).
function(vt_link target)
  target_link_libraries(${target} PRIVATE ${ARGN})
endfunction()

# Links every component: the game and the fuzz targets use the whole tree.
function(vt_link_all target)
  get_property(components GLOBAL PROPERTY VT_COMPONENTS)
  target_link_libraries(${target} PRIVATE ${components})
endfunction()

# The component of `srcdir` that a test or benchmark file belongs to (see the top of this file).
function(vt_owner_of file srcdir suffix_regex out)
  get_property(owners GLOBAL PROPERTY VT_FOLDER_${srcdir})
  list(LENGTH owners count)
  list(GET owners -1 owner)
  if(count GREATER 1)
    get_filename_component(stem ${file} NAME_WE)
    string(REGEX REPLACE "${suffix_regex}$" "" class ${stem})
    get_filename_component(file_name ${file} NAME)
    foreach(candidate ${owners})
      get_property(srcs GLOBAL PROPERTY VT_SOURCES_${candidate})
      get_property(taken GLOBAL PROPERTY VT_TEST_SOURCES_${candidate})
      foreach(pattern ${taken})
        string(REPLACE "*" ".*" pattern_regex "^${pattern}$")
        if(file_name MATCHES "${pattern_regex}")
          set(owner ${candidate})
          set(${out} ${owner} PARENT_SCOPE)
          return()
        endif()
      endforeach()
      foreach(src ${srcs})
        get_filename_component(src_stem ${src} NAME_WE)
        if(src_stem STREQUAL class)
          set(owner ${candidate})
        endif()
      endforeach()
    endforeach()
  endif()
  set(${out} ${owner} PARENT_SCOPE)
endfunction()

# Files of `kind` (tests or bench) under kind/<dir of name>/ that belong to `name`.
function(vt_owned_files name kind suffix_regex out)
  get_property(srcdir GLOBAL PROPERTY VT_DIR_${name})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${kind}/${srcdir}/*.cpp)
  # A component's folder inside this one (ui/views/manager in ui/views) keeps its own files.
  get_property(components GLOBAL PROPERTY VT_COMPONENTS)
  foreach(other ${components})
    get_property(other_dir GLOBAL PROPERTY VT_DIR_${other})
    string(FIND "${other_dir}" "${srcdir}/" at)
    if(at EQUAL 0)
      list(FILTER files EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${kind}/${other_dir}/")
    endif()
  endforeach()
  set(mine "")
  foreach(file ${files})
    vt_owner_of(${file} ${srcdir} "${suffix_regex}" owner)
    if(owner STREQUAL name)
      list(APPEND mine ${file})
    endif()
  endforeach()
  set(${out} ${mine} PARENT_SCOPE)
endfunction()

function(vt_add_test_executable exe lib files label)
  add_executable(${exe} ${files})
  # Test discovery splits a list-valued ENVIRONMENT property, so the drivers are set by running
  # each test executable (discovery included) through env.
  set_target_properties(${exe} PROPERTIES CROSSCOMPILING_EMULATOR "env;${ARGN}")
  get_property(test_deps GLOBAL PROPERTY VT_TEST_DEPENDS_${lib})
  target_link_libraries(${exe} PRIVATE ${lib} ${test_deps} vt_testsupport GTest::gtest
                        GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${exe}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${label}")
endfunction()

function(vt_finish_components)
  vt_unlisted_include_z_components()
  get_property(components GLOBAL PROPERTY VT_COMPONENTS)
  foreach(name ${components})
    get_property(deps GLOBAL PROPERTY VT_DEPENDS_${name})
    get_property(test_deps GLOBAL PROPERTY VT_TEST_DEPENDS_${name})
    foreach(dep ${deps} ${test_deps})
      if(NOT dep IN_LIST components)
        message(FATAL_ERROR "vt_component(${name}): DEPENDS ${dep}, which is no component")
      endif()
    endforeach()
  endforeach()
  if(VANTORELLE_TESTS)
    file(GLOB_RECURSE support CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/common/*.cpp)
    add_library(vt_testsupport STATIC ${support})
    target_link_libraries(vt_testsupport PUBLIC vt_base GTest::gtest)
    target_compile_definitions(vt_testsupport PUBLIC
      VT_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VT_BINARY_DIR="${CMAKE_BINARY_DIR}")
  endif()
  foreach(name ${components})
    if(VANTORELLE_TESTS)
      vt_owned_files(${name} tests "G?L?Test" tests)
      # Tests that start the game save into a user folder of the build's own, never the tester's.
      set(test_home "XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test_home")
      set(gl_tests ${tests})
      list(FILTER gl_tests INCLUDE REGEX "GLTest\\.cpp$")
      list(FILTER tests EXCLUDE REGEX "GLTest\\.cpp$")
      if(tests)
        # Unit tests never see a display: a fatal error's message box would wait for a click.
        vt_add_test_executable(${name}_tests ${name} "${tests}" "unit"
          "-u;DISPLAY;-u;WAYLAND_DISPLAY;SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;VANTORELLE_HEADLESS=1;${test_home}")
      endif()
      # Tests that need an OpenGL context run on the X display the test command provides (Xvfb).
      # No player sees that display: VANTORELLE_HEADLESS keeps error boxes from waiting on it.
      if(gl_tests)
        vt_add_test_executable(${name}_gl_tests ${name} "${gl_tests}" "gl"
          "SDL_AUDIODRIVER=dummy;VANTORELLE_HEADLESS=1;${test_home}")
      endif()
    endif()
    if(VANTORELLE_BENCH)
      vt_owned_files(${name} bench "Bench" benches)
      if(benches)
        add_executable(bench_${name} ${benches})
        get_property(test_deps GLOBAL PROPERTY VT_TEST_DEPENDS_${name})
        target_link_libraries(bench_${name} PRIVATE ${name} ${test_deps} benchmark::benchmark
                              benchmark::benchmark_main)
      endif()
    endif()
  endforeach()
endfunction()

# tools/<name>/main.cpp becomes the command-line tool build/bin/<name>; the tools library holds
# what the tools share, and its declarations bring the rest.
function(vt_tool_executables)
  file(GLOB mains CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/*/main.cpp)
  foreach(main ${mains})
    get_filename_component(dir ${main} DIRECTORY)
    get_filename_component(tool ${dir} NAME)
    add_executable(${tool} ${main})
    vt_link(${tool} tools)
  endforeach()
endfunction()

# Sample data, keys and generated sources, added by data/Data.cmake once it exists.
function(vt_data_targets)
  if(EXISTS ${CMAKE_SOURCE_DIR}/data/Data.cmake)
    include(${CMAKE_SOURCE_DIR}/data/Data.cmake)
  endif()
endfunction()
