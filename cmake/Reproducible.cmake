# The same bytes from every build of one commit, wherever its clone lies and
# whenever it is built: the release's checksums then say something, and
# scripts/check-reproducible.sh shows it. Applies to every target of a Windows
# build, the plug-in and filterhost included, whatever the architecture.
if(NOT WIN32)
  return()
endif()

# Names of sources and headers (__FILE__, assert messages, debug information)
# start at the top of the clone rather than wherever it was made. The build
# folder is named on its own, in case it lies outside the clone; GCC tries the
# last mapping first.
add_compile_options(
  "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=./>"
  "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_BINARY_DIR}/=./build/>")

# No link time in the PE header or in the export directory. A host never
# reads them, and the zero marks a build made to be reproduced.
add_link_options(LINKER:--no-insert-timestamp)
# lld writes a build id (a CodeView debug directory, a hash of the output)
# unless it strips the symbols, which no host reads either.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_link_options(LINKER:-s)
endif()

# GNU strip writes a new time stamp into the PE header: the time it runs, or
# SOURCE_DATE_EPOCH if set. cmake --install --strip runs it through this
# wrapper so that the shipped files keep the zero the linker wrote.
if(CMAKE_STRIP)
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/strip-keeping-no-time
       CONTENT "#!/bin/sh\nSOURCE_DATE_EPOCH=0 exec '${CMAKE_STRIP}' \"$@\"\n")
  file(CHMOD ${PROJECT_BINARY_DIR}/strip-keeping-no-time
       PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(CMAKE_STRIP ${PROJECT_BINARY_DIR}/strip-keeping-no-time)
endif()
