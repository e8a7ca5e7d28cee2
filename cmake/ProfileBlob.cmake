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

# tarvo_test_profiles_variant(target variant): a copy of program `target`,
# built from its sources and libraries, whose profile data is a test file
# instead of the placeholder: text that says what it is, of the right size,
# taken as the maker's data would be (not the placeholder). It lets a test
# run the verified path against a simulated drive that the program takes for
# a real one (the drive served through a real kernel), where the placeholder
# is refused. The blob's definitions are linked into the program itself, so
# the library's member that holds the placeholder is never taken (a static
# library's member is taken only for what is still undefined). Tests only:
# never installed, never given to a real drive. Call it where `target` is
# made, so that its sources carry the same properties.
function(tarvo_test_profiles_variant target variant)
  set(blob ${PROJECT_BINARY_DIR}/test-profiles.bin)
  if(NOT EXISTS ${blob})
    set(line "Tarvo test profile data for simulated drives only, never for a real drive.\n")
    string(LENGTH "${line}" n)
    math(EXPR copies "${TARVO_PROFILE_BLOB_SIZE} / ${n} + 1")
    string(REPEAT "${line}" ${copies} text)
    string(SUBSTRING "${text}" 0 ${TARVO_PROFILE_BLOB_SIZE} text)
    file(WRITE ${blob} "${text}")
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${variant}-ProfileBlobData.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DBLOB=${blob} -DOUT=${out} -DPLACEHOLDER=false
            -DEXPECTED_SIZE=${TARVO_PROFILE_BLOB_SIZE} -P ${TARVO_PROFILE_BLOB_EMBED_SCRIPT}
    DEPENDS ${blob} ${TARVO_PROFILE_BLOB_EMBED_SCRIPT}
    COMMENT "Embedding the test profile data into ${variant}"
    VERBATIM)
  get_target_property(sources ${target} SOURCES)
  get_target_property(libraries ${target} LINK_LIBRARIES)
  get_target_property(directories ${target} INCLUDE_DIRECTORIES)
  add_executable(${variant} ${sources} ${out})
  target_link_libraries(${variant} PRIVATE ${libraries})
  if(directories)
    target_include_directories(${variant} PRIVATE ${directories})
  endif()
  get_target_property(folder ${target} RUNTIME_OUTPUT_DIRECTORY)
  if(folder)
    set_target_properties(${variant} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${folder})
  endif()
  tarvo_warnings(${variant})
endfunction()
