# Runs the checksum program of this Windows build (rendering through its
# plug-in DLL too), the other Windows build's under the same emulator, and
# every native configuration present: all must print the same lines.
#   -DEMULATOR=... -DWINDOWS_PROGRAM=... -DPLUGIN=... -DNATIVE_BUILD=...
#   -DOTHER_BUILD=... -DRELATIVE_DIR=...

# Runs a checksum program; its output, carriage returns removed, in `out`.
function(checksums out)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE printed RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed: ${status}")
  endif()
  string(REPLACE "\r" "" printed "${printed}")
  if(printed STREQUAL "")
    message(FATAL_ERROR "${ARGN} printed nothing")
  endif()
  set(${out} "${printed}" PARENT_SCOPE)
endfunction()

function(expect_same name printed)
  if(NOT printed STREQUAL windows)
    message(FATAL_ERROR "${name} and this Windows build differ.\n${name}:\n${printed}\nthis build:\n${windows}")
  endif()
endfunction()

checksums(windows ${EMULATOR} ${WINDOWS_PROGRAM} ${PLUGIN})

set(other_program ${OTHER_BUILD}/${RELATIVE_DIR}/render_checksum.exe)
set(other_plugin ${OTHER_BUILD}/src/host/Spectravelle.8bf)
if(NOT EXISTS ${other_program} OR NOT EXISTS ${other_plugin})
  message(FATAL_ERROR "no render_checksum.exe and Spectravelle.8bf under ${OTHER_BUILD}: build the other Windows preset first")
endif()
checksums(other ${EMULATOR} ${other_program} ${other_plugin})
expect_same("the other Windows build (${OTHER_BUILD})" "${other}")

set(compared 0)
foreach(config Release Test)
  set(native_program ${NATIVE_BUILD}/${RELATIVE_DIR}/${config}/render_checksum)
  if(NOT EXISTS ${native_program})
    continue()
  endif()
  checksums(native ${native_program})
  expect_same("native ${config}" "${native}")
  math(EXPR compared "${compared} + 1")
endforeach()
if(compared EQUAL 0)
  message(FATAL_ERROR "no native render_checksum under ${NATIVE_BUILD}/${RELATIVE_DIR}: build the native preset first")
endif()
message(STATUS "this Windows build matches the other one and ${compared} native configuration(s):\n${windows}")
