# Programs that run during the build (the package block generator) must run on
# the build machine. A native build makes them itself. A cross build (MinGW-w64)
# makes them in a native build of this project of its own, in host-tools/ of
# the build folder, and runs them from there: the Windows programs need not
# run here at all (32-bit ones cannot), and no emulator is needed for the build.
#
#   tarvo_host_programs(NAME...)  defines each NAME as the build machine's
#                                 program NAME, made by that native build;
#                                 called once, in the folder that defines them.
include(ExternalProject)

set(TARVO_HOST_TOOLS_DIR ${CMAKE_BINARY_DIR}/host-tools)

function(tarvo_host_programs)
  set(args -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE} -DTARVO_BUILD_TESTS=OFF
           -DTARVO_BUILD_BENCHMARKS=OFF -DTARVO_WERROR=${TARVO_WERROR})
  foreach(launcher CMAKE_C_COMPILER_LAUNCHER CMAKE_CXX_COMPILER_LAUNCHER)
    if(${launcher})
      list(APPEND args -D${launcher}=${${launcher}})
    endif()
  endforeach()
  # Where the native build puts a program: the folder of its build tree that
  # matches this one.
  file(RELATIVE_PATH folder ${PROJECT_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR})
  set(programs "")
  foreach(name ${ARGN})
    list(APPEND programs ${TARVO_HOST_TOOLS_DIR}/${folder}/${name})
  endforeach()
  # With make, the native build shares the jobs of the make that runs it.
  if(CMAKE_GENERATOR MATCHES "Makefiles")
    set(build $(MAKE) -C ${TARVO_HOST_TOOLS_DIR} ${ARGN})
  else()
    set(build ${CMAKE_COMMAND} --build ${TARVO_HOST_TOOLS_DIR} --target ${ARGN})
  endif()
  # Always built: the native build itself knows whether anything changed.
  ExternalProject_Add(tarvo_host_tools
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${TARVO_HOST_TOOLS_DIR}
    CMAKE_ARGS ${args}
    BUILD_COMMAND ${build}
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${programs}
    INSTALL_COMMAND "")
  foreach(name ${ARGN})
    add_executable(${name} IMPORTED GLOBAL)
    set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${TARVO_HOST_TOOLS_DIR}/${folder}/${name})
    add_dependencies(${name} tarvo_host_tools)
  endforeach()
endfunction()
