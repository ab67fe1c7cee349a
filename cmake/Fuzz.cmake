# libFuzzer targets, built only with -DVANTORELLE_FUZZ=ON and clang. Every library is compiled
# with coverage, ASan and UBSan (vt_fuzz_instrument, before the libraries are declared); every
# fuzz/<area>/<name>.cpp then becomes build/bin/fuzz_<name>, and fuzz/seeds.cpp the seed writer
# build/bin/fuzz_seeds. scripts/fuzz.sh configures, builds and runs them.

set(VT_FUZZ_SANITIZERS address,undefined)

macro(vt_fuzz_instrument)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VANTORELLE_FUZZ needs clang: CC=clang CXX=clang++ cmake ...")
  endif()
  # A UBSan report must stop the run like an ASan one, or the fuzzer never sees it; asserts stay
  # on, since a broken invariant is a finding too.
  add_compile_options(-fsanitize=fuzzer-no-link,${VT_FUZZ_SANITIZERS}
                      -fno-sanitize-recover=all -fno-omit-frame-pointer -UNDEBUG)
  # The game, the tools and the seed writer link the same instrumented libraries.
  add_link_options(-fsanitize=${VT_FUZZ_SANITIZERS})
endmacro()

function(vt_fuzz_targets)
  file(GLOB_RECURSE targets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*/*.cpp)
  foreach(source ${targets})
    get_filename_component(name ${source} NAME_WE)
    add_executable(fuzz_${name} ${source})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    vt_link_all(fuzz_${name})
  endforeach()
  if(EXISTS ${CMAKE_SOURCE_DIR}/fuzz/seeds.cpp)
    add_executable(fuzz_seeds ${CMAKE_SOURCE_DIR}/fuzz/seeds.cpp)
    # The text content's seeds are the project's own sources under data/.
    target_compile_definitions(fuzz_seeds PRIVATE VT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    vt_link_all(fuzz_seeds)
  endif()
endfunction()
