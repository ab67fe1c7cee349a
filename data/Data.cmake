# The build's own sample data. Included from vt_data_targets(), after every library, test and tool
# target exists.
#  - A DSA key pair is made once per build directory (build/keys/, never committed); the private
#    half never leaves the build directory.
#  - Each folder under data/packages/ is packed into build/bin/data01/<folder>.gfs, again only when
#    one of its files changes, so the game starts from the build tree.
#  - The packages whose signature the game checks, and data/ProgressionInit.txt, are signed, and
#    the source holding the public key and the signature table is generated. It is compiled into
#    the game and the shell's test and benchmark executables, never into a library: the signer and
#    the packer link the shell's utilities, so a library holding it would depend on itself.

set(data_dir ${CMAKE_SOURCE_DIR}/data)
set(key_dir ${CMAKE_BINARY_DIR}/keys)
set(install_data ${CMAKE_BINARY_DIR}/bin/data01)
set(private_key ${key_dir}/data_dsa_private.der)
set(signature_source ${CMAKE_BINARY_DIR}/generated/DataSignatures.cpp)

# The tools run by name only: a rebuilt tool does not make a new key or repack unchanged data.
add_custom_command(OUTPUT ${private_key}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${key_dir}
  COMMAND datasign keygen --public-bytes 1600 ${private_key}
  COMMENT "Making the data-signing key pair in ${key_dir}"
  VERBATIM)

include(${data_dir}/Content.cmake)

file(GLOB package_dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${data_dir}/packages/*)
set(packages "")
foreach(dir ${package_dirs})
  if(IS_DIRECTORY ${dir})
    get_filename_component(package ${dir} NAME)
    file(GLOB_RECURSE package_sources CONFIGURE_DEPENDS ${dir}/*)
    # Rewritten only when a file is added or removed: a removed file leaves no newer input
    # behind, so the list is what makes the package repack without it.
    set(package_list ${CMAKE_BINARY_DIR}/data_lists/${package}.txt)
    file(GENERATE OUTPUT ${package_list} CONTENT "${package_sources};${content_${package}}\n")
    # Generated content of this package is packed from its own folder too.
    if(content_${package})
      set(content_folder_${package} ${content_root}/${package})
    endif()
    add_custom_command(OUTPUT ${install_data}/${package}.gfs
      COMMAND ${CMAKE_COMMAND} -E make_directory ${install_data}
      COMMAND gfspack ${dir} ${content_folder_${package}} ${install_data}/${package}.gfs
      DEPENDS ${package_sources} ${package_list} ${content_${package}}
              ${CMAKE_SOURCE_DIR}/tools/gfs/GfsPacker.cpp
      COMMENT "Packing ${package}.gfs"
      VERBATIM)
    list(APPEND packages ${install_data}/${package}.gfs)
  endif()
endforeach()

# A package whose folder is gone must not stay behind to be mounted from the build tree.
file(GLOB built_packages ${install_data}/*.gfs)
foreach(built ${built_packages})
  if(NOT built IN_LIST packages)
    file(REMOVE ${built})
  endif()
endforeach()

# Rows in the game's table order, each with its signature length; a row without a file gets no
# signature and rejects every file.
add_custom_command(OUTPUT ${signature_source}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND datasign source ${private_key} ${signature_source}
          ProgressionInit.txt:87=${data_dir}/ProgressionInit.txt
          characters-ruvur.gfs:87=${install_data}/characters-ruvur.gfs
          characters-ruvur-retail.gfs=
          dev.gfs:86=${install_data}/dev.gfs
          dev-retail.gfs=
          ui.gfs:87=${install_data}/ui.gfs
          ui-retail.gfs=
  DEPENDS ${private_key} ${data_dir}/ProgressionInit.txt ${install_data}/characters-ruvur.gfs
          ${install_data}/dev.gfs ${install_data}/ui.gfs
          ${CMAKE_SOURCE_DIR}/tools/datasign/DataSigner.cpp
  COMMENT "Signing the data files"
  VERBATIM)

# The data check follows every reference of the packed data; a missing or broken one fails the
# build, naming the file and the reference.
set(datalint_stamp ${CMAKE_BINARY_DIR}/data_lists/datalint.stamp)
add_custom_command(OUTPUT ${datalint_stamp}
  COMMAND datalint ${install_data} --seed ${data_dir}/ProgressionInit.txt
  COMMAND ${CMAKE_COMMAND} -E touch ${datalint_stamp}
  DEPENDS ${packages} ${data_dir}/ProgressionInit.txt
          ${CMAKE_SOURCE_DIR}/tools/datalint/DataLint.cpp
  COMMENT "Checking the data"
  VERBATIM)

# The install directory's progression seed: the stages and palettes a fresh save starts with.
# Copied byte for byte, so the signature made from the source still holds.
set(progression_seed ${CMAKE_BINARY_DIR}/bin/ProgressionInit.txt)
add_custom_command(OUTPUT ${progression_seed}
  COMMAND ${CMAKE_COMMAND} -E copy ${data_dir}/ProgressionInit.txt ${progression_seed}
  DEPENDS ${data_dir}/ProgressionInit.txt
  COMMENT "Placing ProgressionInit.txt"
  VERBATIM)

add_custom_target(vt_data ALL DEPENDS ${packages} ${signature_source} ${datalint_stamp}
                                      ${progression_seed})
# The data check's test reads the built packages; the fighter and character-select tests drive
# the built fighters.
foreach(target tools_tests Z_Fighter_tests ui_screens_tests)
  if(TARGET ${target})
    add_dependencies(${target} vt_data)
  endif()
endforeach()

foreach(target vantorelle system_tests system_gl_tests bench_system system_driver_tests
               system_driver_gl_tests bench_system_driver tools_tests)
  if(TARGET ${target})
    target_sources(${target} PRIVATE ${signature_source})
    add_dependencies(${target} vt_data)
  endif()
endforeach()
