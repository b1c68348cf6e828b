# korvex_add_test(NAME name SOURCES files... LIBS targets... [LABELS labels...]
#                 [PROPERTIES name value...])
# One GoogleTest program per unit, linked with the test-support library, its
# cases registered with CTest under the given labels and properties.
function(korvex_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS;PROPERTIES" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} korvex_test_support GTest::gtest
                        korvex_test_main Threads::Threads)
  set(properties TIMEOUT 600 ${T_PROPERTIES})
  if(T_LABELS)
    list(APPEND properties LABELS "${T_LABELS}")
  endif()
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 120 PROPERTIES ${properties})
endfunction()
