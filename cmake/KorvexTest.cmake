# korvex_add_test(NAME name SOURCES files... LIBS targets... [LABELS labels...]
#                 [PROPERTIES name value...])
# One GoogleTest program per unit, linked with the test-support library, its
# cases registered with CTest under the given labels and properties.
function(korvex_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS;PROPERTIES" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} korvex_test_support GTest::gtest
                        GTest::gtest_main Threads::Threads)
  set(properties TIMEOUT 600 ${T_PROPERTIES})
  if(T_LABELS)
    list(APPEND properties LABELS "${T_LABELS}")
  endif()
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 120 PROPERTIES ${properties})
endfunction()

# korvex_add_tests(PREFIX prefix UNITS units... LIBS targets... [LABELS labels...])
# One test program <prefix>_<unit>_test from <unit>_test.cpp for each unit,
# linked with `targets`.
function(korvex_add_tests)
  cmake_parse_arguments(T "" "PREFIX" "UNITS;LIBS;LABELS" ${ARGN})
  foreach(unit ${T_UNITS})
    korvex_add_test(NAME ${T_PREFIX}_${unit}_test SOURCES ${unit}_test.cpp LIBS ${T_LIBS}
                    LABELS ${T_LABELS})
  endforeach()
endfunction()
