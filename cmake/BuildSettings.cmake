# Settings of the build, written into one generated header. Both builds use
# the same values.
set(KORVEX_RESULT_HOST "localhost:8080" CACHE STRING "Host (and port) of the result-browser service")
set(KORVEX_WEB_PAGE "http://localhost:8080/korvex" CACHE STRING "Address of the product's web page shown in the banner")
set(KORVEX_SUBMISSION_SALT "kv7Qe2Lm" CACHE STRING "Eight-character salt of the submission hash")

# Stored start state of the document checksum digest: the MD5 state that a
# seed text of ours leaves, as korvex_dump_md5_state prints it. Changing it
# changes every document checksum.
set(KORVEX_CHECKSUM_COUNT "0x00000278,0x00000000" CACHE STRING
    "Bit count words of the stored checksum state, low word first")
set(KORVEX_CHECKSUM_ABCD "0x22805fc5,0x54490b88,0x3addda41,0x62277c87" CACHE STRING
    "Chaining words A, B, C, D of the stored checksum state")
set(KORVEX_CHECKSUM_BUF
    "0x66,0x6f,0x72,0x20,0x74,0x68,0x65,0x20,0x6d,0x69,0x6c,0x6c,0x65,0x72,0x2e" CACHE STRING
    "Partial block bytes of the stored checksum state")

configure_file(${CMAKE_CURRENT_LIST_DIR}/build_settings.h.in
               ${CMAKE_BINARY_DIR}/generated/korvex/build_settings.h @ONLY)
add_library(korvex_settings INTERFACE)
target_include_directories(korvex_settings INTERFACE ${CMAKE_BINARY_DIR}/generated)
