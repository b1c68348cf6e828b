# Compiler flags shared by every target. They are part of what is measured:
# Release is -O2 -DNDEBUG, with no fast-math, no fused multiply-add
# contraction, and SSE arithmetic in the 32-bit build so that results match
# the 64-bit build bit for bit.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
add_compile_options(-ffp-contract=off -Wall -Wextra)

option(KORVEX_WERROR "Treat compiler warnings as errors" OFF)
if(KORVEX_WERROR)
  add_compile_options(-Werror)
endif()

if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  add_compile_options(-msse2 -mfpmath=sse)
  # 64-bit file offsets and inode numbers, as in the 64-bit build: without
  # them stat and open fail on files past 2 GiB and on file systems with
  # 64-bit inode numbers.
  add_compile_definitions(_FILE_OFFSET_BITS=64)
  set(KORVEX_BITS 32)
else()
  set(KORVEX_BITS 64)
endif()

option(KORVEX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(KORVEX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

option(KORVEX_TSAN "Build with ThreadSanitizer" OFF)
if(KORVEX_TSAN)
  add_compile_options(-fsanitize=thread)
  add_link_options(-fsanitize=thread)
endif()
