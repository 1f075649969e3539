# Runs the stack-overflow program (PROGRAM, under EMULATOR) and checks that it
# ends with status 2 and writes two report lines, each ending in CR LF.
# Standard error goes through a file, whose bytes are looked at in hex:
# CMake's own text handling drops CRs.
set(err_file ${PROGRAM}.stderr)
execute_process(COMMAND ${EMULATOR} ${PROGRAM} INPUT_FILE /dev/null
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_FILE ${err_file})
file(READ ${err_file} err)
if(NOT status EQUAL 2)
  message(FATAL_ERROR "status ${status}, stderr: ${err}")
endif()
if(NOT err MATCHES "^stack_overflow_program\\.exe: Stack space overflow: current size 8388608 bytes\\.\nstack_overflow_program\\.exe: [^\n]+\n$")
  message(FATAL_ERROR "report: [${err}]")
endif()
file(READ ${err_file} hex HEX)
string(REGEX REPLACE "(..)" " \\1" bytes "${hex}")
string(REGEX MATCHALL " 0a" lf "${bytes} ")
string(REGEX MATCHALL " 0d 0a" crlf "${bytes} ")
list(LENGTH lf lfs)
list(LENGTH crlf crlfs)
if(NOT lfs EQUAL 2 OR NOT crlfs EQUAL 2)
  message(FATAL_ERROR "line ends: ${lfs} LF, ${crlfs} of them after CR")
endif()
