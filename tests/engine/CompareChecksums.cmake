# Runs the checksum program of this Windows build (rendering through its
# plug-in DLL too), the other Windows builds' under their emulator, and
# every native configuration present: all must print the same lines.
#   -DEMULATOR=... -DWINDOWS_PROGRAM=... -DPLUGIN=... -DNATIVE_BUILD=...
#   -DOTHER_BUILDS=a|b -DOTHER_EMULATOR=... -DRELATIVE_DIR=...
# (OTHER_EMULATOR is EMULATOR when not given: the x86 builds run each
# other's programs under the same Wine, the ARM64 build runs theirs under
# the x86 Wine.)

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

if(NOT OTHER_EMULATOR)
  set(OTHER_EMULATOR ${EMULATOR})
endif()
string(REPLACE "|" ";" other_builds "${OTHER_BUILDS}")
foreach(other_build ${other_builds})
  set(other_program ${other_build}/${RELATIVE_DIR}/render_checksum.exe)
  set(other_plugin ${other_build}/src/host/Spectravelle.8bf)
  if(NOT EXISTS ${other_program} OR NOT EXISTS ${other_plugin})
    message(FATAL_ERROR "no render_checksum.exe and Spectravelle.8bf under ${other_build}: build that Windows preset first")
  endif()
  checksums(other ${OTHER_EMULATOR} ${other_program} ${other_plugin})
  expect_same("the other Windows build (${other_build})" "${other}")
endforeach()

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
message(STATUS "this Windows build matches ${OTHER_BUILDS} and ${compared} native configuration(s):\n${windows}")
