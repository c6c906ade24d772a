# metaweave_add_tests(TARGET LABEL label SOURCES ... LIBS ... [QT_TEST])
# One test program of a room. GoogleTest programs register each of their tests with CTest; a
# Qt Test program (QT_TEST) is one CTest test. Every test runs under the offscreen platform,
# and keeps no pages in the user's cache folder unless it asks for a store itself (one value
# each: a list would be split into properties by gtest_discover_tests).
# The target metaweave_tests builds every test program and nothing else (the sanitizer builds).
function(metaweave_add_tests target)
  cmake_parse_arguments(ARG "QT_TEST" "LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_LABEL OR NOT ARG_SOURCES)
    message(FATAL_ERROR "metaweave_add_tests(${target}) needs LABEL and SOURCES")
  endif()
  add_executable(${target} ${ARG_SOURCES})
  add_dependencies(metaweave_tests ${target})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  if(ARG_QT_TEST)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES LABELS ${ARG_LABEL}
                         ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                         ENVIRONMENT_MODIFICATION "METAWEAVE_NO_CACHE=set:1" TIMEOUT 120)
  else()
    target_link_libraries(${target} PRIVATE GTest::gtest_main)
    # GoogleTest and the standard headers every test file reads, parsed once per program (a
    # third of a test file's compile time at -O0); a program of one or two files gains nothing.
    list(LENGTH ARG_SOURCES source_count)
    if(source_count GREATER 2)
      target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <filesystem> <functional> <map>
                                <memory> <optional> <string> <vector>)
    endif()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 30
                         PROPERTIES LABELS ${ARG_LABEL} ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                         ENVIRONMENT_MODIFICATION "METAWEAVE_NO_CACHE=set:1")
  endif()
endfunction()
