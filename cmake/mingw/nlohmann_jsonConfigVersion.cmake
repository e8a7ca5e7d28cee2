# The version is the build host's: its own version file answers.
set(_tarvo_json_version_file /usr/share/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake)
if(EXISTS ${_tarvo_json_version_file})
  include(${_tarvo_json_version_file})
else()
  set(PACKAGE_VERSION_UNSUITABLE TRUE)
endif()
