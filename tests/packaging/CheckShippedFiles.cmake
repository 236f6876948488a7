# Installs one build's shipped files as they ship (stripped) and checks that
# none holds a time stamp or the name of the folders it was built in.
#   -DBUILD=... -DSOURCE=... -DINSTALLED=... -DPYTHON=... -DCHECK=check_shipped_files.py
file(REMOVE_RECURSE ${INSTALLED})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${INSTALLED} --component plugin --strip
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "installing ${BUILD} failed: ${status}")
endif()
file(GLOB_RECURSE shipped ${INSTALLED}/*.8bf ${INSTALLED}/*.exe)
if(NOT shipped)
  message(FATAL_ERROR "${BUILD} installs no DLL and no program")
endif()
execute_process(COMMAND ${PYTHON} ${CHECK} --path ${SOURCE} --path ${BUILD} ${shipped}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${output}")
endif()
message(STATUS "${output}")
