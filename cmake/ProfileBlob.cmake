# The profile blob area is compiled into the program from a blob file: the
# placeholder shipped in src/device, or the drive maker's real file given with
#   -DTARVO_PROFILE_BLOB=/path/to/blob.bin
# The file must hold exactly 20,728 bytes; the size is checked when CMake
# configures and again whenever the file is embedded.
set(TARVO_PROFILE_BLOB "" CACHE FILEPATH
    "Real 20,728-byte flash profile blob file to embed instead of the placeholder")
set(TARVO_PROFILE_BLOB_SIZE 20728)
set(TARVO_PROFILE_BLOB_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/ProfileBlobEmbed.cmake)

function(tarvo_embed_profile_blob target)
  if(TARVO_PROFILE_BLOB)
    set(blob ${TARVO_PROFILE_BLOB})
    set(placeholder false)
  else()
    set(blob ${PROJECT_SOURCE_DIR}/src/device/ProfileBlobPlaceholder.bin)
    set(placeholder true)
  endif()
  if(NOT EXISTS ${blob})
    message(FATAL_ERROR "Profile blob file not found: ${blob}")
  endif()
  file(SIZE ${blob} size)
  if(NOT size EQUAL TARVO_PROFILE_BLOB_SIZE)
    message(FATAL_ERROR
            "Profile blob file ${blob} holds ${size} bytes, expected ${TARVO_PROFILE_BLOB_SIZE}")
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/ProfileBlobData.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DBLOB=${blob} -DOUT=${out} -DPLACEHOLDER=${placeholder}
            -DEXPECTED_SIZE=${TARVO_PROFILE_BLOB_SIZE} -P ${TARVO_PROFILE_BLOB_EMBED_SCRIPT}
    DEPENDS ${blob} ${TARVO_PROFILE_BLOB_EMBED_SCRIPT}
    COMMENT "Embedding profile blob ${blob}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
