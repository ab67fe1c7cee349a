# The configure step's check that no source casts a UI message's data
# (cmake/MessageDataCheck.cmake), run over a table of source lines: each line is written to a
# file of its own and checked in a separate CMake run, since a finding stops the run that makes it.
# The lines carry no semicolons: they would split the table's entries.
# Run with -DSOURCE_DIR=<tree> -DWORK_DIR=<scratch folder>.
set(cases
  "if (const auto* t = static_cast<const UITimerMessage*>(message.data)) {|cast"
  "SetLabel(*static_cast<const std::string*>(message.data))|cast"
  "auto* s = const_cast<Dodov::Scene*>(static_cast<const Dodov::Scene*>(msg.data))|cast"
  "auto p = reinterpret_cast<const int*>( message.data )|cast"
  "const auto* pair = (const UIMessagePair*)message.data|cast"
  "const auto* pair = (UIMessagePair *) (uiMessage.data)|cast"
  "f(static_cast<const std::string*>(node->message.data))|cast"
  "if (const auto* t = UIMessageData<UITimerMessage>(message)) {|read"
  "if (message.data == nullptr) {|read"
  "return UIMessage{Id, &data}|read"
  "EXPECT_EQ(static_cast<char*>(inner.data), base)|read"
  "// static_cast<const std::string*>(message.data)|read"
  "const auto* d = static_cast<const int*>(message.dataSize)|read")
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
       "include(${SOURCE_DIR}/cmake/MessageDataCheck.cmake)\n"
       "vt_check_message_data_casts(\"${file}\")\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -P ${WORK_DIR}/run${index}.cmake
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(rc EQUAL 0)
    set(found read)
  else()
    set(found cast)
  endif()
  if(NOT found STREQUAL expected)
    message(SEND_ERROR "\"${line}\": expected ${expected}, the check found ${found}")
    math(EXPR failures "${failures} + 1")
  endif()
  math(EXPR index "${index} + 1")
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} case(s) of the message data check failed")
endif()
