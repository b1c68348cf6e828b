# How the tests are registered: every test program is a GoogleTest program
# linked with the test-support library, its cases registered with CTest one by
# one. A case gets KORVEX_TEST_TIMEOUT seconds unless its program asks for
# more; only the cases that run several slots at once carry the label
# "threads" (tools/tsan.sh runs those).

# A minute for a case; ten minutes where the programs run under an emulator or
# a sanitizer, which slow the workload tests' arithmetic many times over.
if(CMAKE_CROSSCOMPILING_EMULATOR OR KORVEX_SANITIZE OR KORVEX_TSAN)
  set(KORVEX_TEST_TIMEOUT 600)
else()
  set(KORVEX_TEST_TIMEOUT 60)
endif()

# korvex_add_test(NAME name SOURCES files... LIBS targets... [LABELS labels...]
#                 [PROPERTIES name value...])
# One test program `name` from `files`, linked with `targets`; its cases get
# the labels and test properties given (a TIMEOUT here replaces the default).
function(korvex_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS;PROPERTIES" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} korvex_test_support GTest::gtest
                        korvex_test_main Threads::Threads)
  set(properties TIMEOUT ${KORVEX_TEST_TIMEOUT} ${T_PROPERTIES})
  if(T_LABELS)
    list(APPEND properties LABELS "${T_LABELS}")
  endif()
  set_property(TARGET ${T_NAME} PROPERTY KORVEX_TEST_LABELS "${T_LABELS}")
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 120 PROPERTIES ${properties})
endfunction()

# korvex_add_tests(PREFIX prefix UNITS units... LIBS targets...)
# One test program <prefix>_<unit>_test from <unit>_test.cpp for each unit,
# linked with `targets`.
function(korvex_add_tests)
  cmake_parse_arguments(T "" "PREFIX" "UNITS;LIBS" ${ARGN})
  foreach(unit ${T_UNITS})
    korvex_add_test(NAME ${T_PREFIX}_${unit}_test SOURCES ${unit}_test.cpp LIBS ${T_LIBS})
  endforeach()
endfunction()

# korvex_threads_cases(program cases...)
# Labels the given cases (Suite.Name) of a test program of this folder
# "threads": the cases that run several slots at once. Call it after the
# program is added. A case that the program no longer has stops ctest with an
# error, so that a renamed case cannot drop out of the ThreadSanitizer run.
function(korvex_threads_cases program)
  get_property(labels TARGET ${program} PROPERTY KORVEX_TEST_LABELS)
  list(APPEND labels threads)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${program}_threads.cmake)
  # ${program}_TESTS is the list of discovered cases; it is not set while the
  # program is unbuilt, and then its placeholder test fails in its stead.
  file(WRITE ${script}
    "if(DEFINED ${program}_TESTS)\n"
    "  foreach(case ${ARGN})\n"
    "    list(FIND ${program}_TESTS \${case} found)\n"
    "    if(found EQUAL -1)\n"
    "      message(FATAL_ERROR \"${program} has no case \${case} to label threads\")\n"
    "    endif()\n"
    "  endforeach()\n"
    "  set_tests_properties(${ARGN} PROPERTIES LABELS \"${labels}\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
