# Shader files assembled from shared pieces (AssembleShaders.cmake) into the dev package's
# generated content, packed beside data/packages/dev. Included from Content.cmake; adds the
# outputs to content_dev. The OpenGL tests pack the same folder, so they wait for it.

set(shader_source ${data_dir}/shaders/glsl12)
set(shader_output ${content_root}/dev/shaders/glsl12)
file(GLOB shader_sources CONFIGURE_DEPENDS ${shader_source}/*.glsl)
file(GLOB shader_pieces CONFIGURE_DEPENDS ${shader_source}/pieces/*.glsl)
set(shader_outputs "")
foreach(source ${shader_sources})
  get_filename_component(name ${source} NAME)
  # One name in both places would put two entries of that name into dev.gfs.
  if(EXISTS ${data_dir}/packages/dev/shaders/glsl12/${name})
    message(FATAL_ERROR "${name} is both assembled and in data/packages/dev: keep one of them")
  endif()
  list(APPEND shader_outputs ${shader_output}/${name})
endforeach()
add_custom_command(OUTPUT ${shader_outputs}
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${shader_source} -DOUTPUT=${shader_output}
          -P ${data_dir}/shaders/AssembleShaders.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${shader_outputs}
  DEPENDS ${shader_sources} ${shader_pieces} ${data_dir}/shaders/AssembleShaders.cmake
  COMMENT "Assembling shader files"
  VERBATIM)
list(APPEND content_dev ${shader_outputs})
add_custom_target(vt_shaders DEPENDS ${shader_outputs})
get_property(shader_components GLOBAL PROPERTY VT_COMPONENTS)
foreach(component ${shader_components})
  foreach(target ${component}_gl_tests bench_${component})
    if(TARGET ${target})
      add_dependencies(${target} vt_shaders)
    endif()
  endforeach()
endforeach()
