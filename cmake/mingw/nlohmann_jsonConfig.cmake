# nlohmann-json for the cross build. The library is header-only, so the build
# host's copy serves the cross compiler too. Only its own folder is put on
# the include path, through a link in the build folder: the rest of the
# host's /usr/include must never reach the cross compiler.
set(_tarvo_json_headers ${CMAKE_BINARY_DIR}/host-headers)
if(NOT EXISTS ${_tarvo_json_headers}/nlohmann/json.hpp)
  file(MAKE_DIRECTORY ${_tarvo_json_headers})
  file(CREATE_LINK /usr/include/nlohmann ${_tarvo_json_headers}/nlohmann SYMBOLIC)
endif()
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${_tarvo_json_headers}
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${_tarvo_json_headers})
endif()
set(nlohmann_json_FOUND TRUE)
