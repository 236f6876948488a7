# GoogleTest for both builds. Natively Debian's packaged libraries; for the
# mingw build the sources in /usr/src/googletest, which need the posix
# thread model.
if(CMAKE_CROSSCOMPILING)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# A GoogleTest program. Natively every case is its own CTest test; under Wine
# a process start is costly, so the whole program is one test. A 64-bit
# Windows program runs its tests above 4 GB (tests/support).
function(spectravelle_add_gtest target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;LABELS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(main test_main_above_4gb)
  else()
    set(main GTest::gtest_main)
  endif()
  target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} ${main} GTest::gmock)
  target_compile_options(${target} PRIVATE ${SPECTRAVELLE_WARNINGS})
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${target} COMMAND ${target})
    if(ARG_LABELS)
      set_tests_properties(${target} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
  else()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()
