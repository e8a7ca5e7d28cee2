# Embeds picture files (XPM text) into a C++ source at build time:
#   tarvo_embed_pictures(<target> NAMESPACE <ns> FUNCTION <name> FILES <file>...)
# adds a generated source to <target> that defines
#   std::string_view <ns>::<name>(std::string_view pictureName)
# returning a file's text by its name without extension ("" when unknown).
set(TARVO_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedPicturesScript.cmake)

function(tarvo_embed_pictures target)
  cmake_parse_arguments(E "" "NAMESPACE;FUNCTION" "FILES" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${E_FUNCTION}.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DNAMESPACE=${E_NAMESPACE} -DFUNCTION=${E_FUNCTION}
            "-DFILES=${E_FILES}" -P ${TARVO_EMBED_SCRIPT}
    DEPENDS ${E_FILES} ${TARVO_EMBED_SCRIPT}
    COMMENT "Embedding pictures into ${E_FUNCTION}.cpp"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
