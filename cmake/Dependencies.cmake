# Every third-party dependency is a Debian package (scripts/install-deps.sh); nothing is fetched.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenGL REQUIRED)
find_package(Boost 1.74 REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(FAUDIO REQUIRED IMPORTED_TARGET FAudio)
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.1)
pkg_check_modules(TOMCRYPT REQUIRED IMPORTED_TARGET libtomcrypt)
pkg_check_modules(TOMMATH REQUIRED IMPORTED_TARGET libtommath)
pkg_check_modules(UTF8PROC REQUIRED IMPORTED_TARGET libutf8proc)
# The character assembler reads its pictures from PNG files.
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)

add_library(vt_deps INTERFACE)
target_link_libraries(vt_deps INTERFACE
  PkgConfig::SDL2 PkgConfig::FAUDIO PkgConfig::LUA PkgConfig::TOMCRYPT PkgConfig::TOMMATH
  PkgConfig::UTF8PROC PkgConfig::PNG Boost::headers nlohmann_json::nlohmann_json OpenGL::GL Threads::Threads
  ${CMAKE_DL_LIBS})
# LibTomCrypt uses LibTomMath as its big-number provider.
target_compile_definitions(vt_deps INTERFACE LTM_DESC USE_LTM)
target_include_directories(vt_deps INTERFACE ${CMAKE_SOURCE_DIR})

if(VANTORELLE_TESTS)
  find_package(GTest REQUIRED)
endif()
if(VANTORELLE_BENCH)
  find_package(benchmark QUIET)
  if(NOT benchmark_FOUND)
    set(VANTORELLE_BENCH OFF)
  endif()
endif()
