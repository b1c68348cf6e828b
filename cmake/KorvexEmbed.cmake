# korvex_embed(TARGET target INPUT file SYMBOL name)
# Compiles the bytes of `file` into `target` as
#   extern const unsigned char name[];  extern const uint32_t nameLength;
# through a source generated at build time (cmake/embed_file.cmake).
function(korvex_embed)
  cmake_parse_arguments(E "" "TARGET;INPUT;SYMBOL" "" ${ARGN})
  set(output ${CMAKE_BINARY_DIR}/generated/embedded/${E_SYMBOL}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${E_INPUT} -DOUTPUT=${output} -DSYMBOL=${E_SYMBOL}
            -P ${PROJECT_SOURCE_DIR}/cmake/embed_file.cmake
    DEPENDS ${E_INPUT} ${PROJECT_SOURCE_DIR}/cmake/embed_file.cmake
    COMMENT "Embedding ${E_INPUT} as ${E_SYMBOL}"
    VERBATIM)
  # The rule belongs to the calling directory; a target of that directory runs
  # it, so that a library defined elsewhere can compile the generated source.
  add_custom_target(korvex_embed_${E_SYMBOL} DEPENDS ${output})
  add_dependencies(${E_TARGET} korvex_embed_${E_SYMBOL})
  target_sources(${E_TARGET} PRIVATE ${output})
endfunction()
