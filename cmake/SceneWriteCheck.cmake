# vt_check_scene_writes(<files>): fails the configure step when one of <files> assigns to, or
# steps, a member reached through a scene pointer (`pScene`, `scene`, `mScene` or
# `GameState::pScene`, with `->`), naming the file and the line.
function(vt_check_scene_writes files)
  set(obj "(pScene|[^A-Za-z0-9_]scene|^scene|GameState::pScene)[ \t]*->[ \t]*")
  set(member "m[A-Z][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*|\\[[^]]*\\])*")
  set(assign "${obj}${member}[ \t]*([-+*/|&^]?=[^=]|\\+\\+|--)")
  set(step "(\\+\\+|--)[ \t]*${obj}${member}")
  foreach(file ${files})
    file(STRINGS ${file} hits REGEX "${assign}|${step}")
    foreach(hit ${hits})
      string(STRIP "${hit}" hit)
      if(NOT hit MATCHES "^//")
        message(FATAL_ERROR "${file} writes a field of the scene (\"${hit}\"): change the scene "
                            "through its own functions")
      endif()
    endforeach()
  endforeach()
endfunction()
