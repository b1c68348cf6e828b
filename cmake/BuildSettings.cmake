# Settings of the build, written into one generated header. Both builds use
# the same values.
set(KORVEX_RESULT_HOST "localhost:8080" CACHE STRING "Host (and port) of the result-browser service")
set(KORVEX_WEB_PAGE "http://localhost:8080/korvex" CACHE STRING "Address of the product's web page shown in the banner")
set(KORVEX_SUBMISSION_SALT "kv7Qe2Lm" CACHE STRING "Eight-character salt of the submission hash")

configure_file(${CMAKE_CURRENT_LIST_DIR}/build_settings.h.in
               ${CMAKE_BINARY_DIR}/generated/korvex/build_settings.h @ONLY)
add_library(korvex_settings INTERFACE)
target_include_directories(korvex_settings INTERFACE ${CMAKE_BINARY_DIR}/generated)
