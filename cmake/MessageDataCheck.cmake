# vt_check_message_data_casts(<files>): fails the configure step when one of <files> casts the
# data of a UI message (`message.data`, `msg.data`, `uiMessage.data`), with a named cast or a
# C-style one, naming the file and the line. Screens read message data through
# UIMessageData<T> (ui/views/manager/UIMessageData.h), which checks the type against the message's id.
function(vt_check_message_data_casts files)
  # CMake's expressions allow few groups: the two cast forms are separate passes.
  set(data "([A-Za-z0-9_]+[-.>]+)*[A-Za-z_]*([mM]essage|[mM]sg)[ \t]*[-.>]+[ \t]*data([^A-Za-z0-9_]|$)")
  set(named "_cast[ \t]*<[^;]*>[ \t]*\\([ \t]*\\(*[ \t]*${data}")
  set(c_style "\\([ \t]*(const[ \t]+)?[A-Za-z_][A-Za-z0-9_:<>, \t]*\\*[ \t]*\\)[ \t]*\\(*[ \t]*${data}")
  foreach(file ${files})
    file(STRINGS ${file} named_hits REGEX "${named}")
    file(STRINGS ${file} c_hits REGEX "${c_style}")
    foreach(hit ${named_hits} ${c_hits})
      string(STRIP "${hit}" hit)
      if(NOT hit MATCHES "^//")
        message(FATAL_ERROR "${file} casts a UI message's data (\"${hit}\"): read it with "
                            "UIMessageData<T>(message)")
      endif()
    endforeach()
  endforeach()
endfunction()
