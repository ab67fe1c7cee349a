# Every third-party dependency is a Debian package (scripts/install-deps.sh); nothing is fetched.
# Each package is one target named vt::<Package>; a component names in PACKAGES the ones its own
# sources include or call, and gets those of the components it DEPENDS on through them.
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
# The font baker rasterises the UI fonts with FreeType.
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)

function(vt_package name)
  string(TOLOWER "vt_pkg_${name}" target)
  add_library(${target} INTERFACE)
  target_link_libraries(${target} INTERFACE ${ARGN})
  add_library(vt::${name} ALIAS ${target})
endfunction()

vt_package(SDL2 PkgConfig::SDL2)
vt_package(FAudio PkgConfig::FAUDIO)
vt_package(Lua PkgConfig::LUA)
vt_package(TomMath PkgConfig::TOMMATH)
vt_package(TomCrypt PkgConfig::TOMCRYPT vt::TomMath)
# LibTomCrypt uses LibTomMath as its big-number provider.
target_compile_definitions(vt_pkg_tomcrypt INTERFACE LTM_DESC USE_LTM)
vt_package(utf8proc PkgConfig::UTF8PROC)
vt_package(PNG PkgConfig::PNG)
vt_package(Freetype PkgConfig::FREETYPE)
vt_package(Boost Boost::headers)
vt_package(Json nlohmann_json::nlohmann_json)
vt_package(OpenGL OpenGL::GL)
vt_package(Threads Threads::Threads)
vt_package(DL ${CMAKE_DL_LIBS})

# What every project target gets: paths are written from the source root.
add_library(vt_base INTERFACE)
target_include_directories(vt_base INTERFACE ${CMAKE_SOURCE_DIR})

if(VANTORELLE_TESTS)
  find_package(GTest REQUIRED)
endif()
if(VANTORELLE_BENCH)
  find_package(benchmark QUIET)
  if(NOT benchmark_FOUND)
    set(VANTORELLE_BENCH OFF)
  endif()
endif()
