# The 32-bit Windows build (the older Windows family is 32-bit only):
#   cmake -S . -B build-mingw32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake
# Nothing of it runs during the build (the generators come from a native
# build, cmake/HostTools.cmake). Its programs would need a 32-bit wine, which
# a kernel without 32-bit support cannot start, so there is no emulator
# unless one is given (-DCMAKE_CROSSCOMPILING_EMULATOR=...).
set(TARVO_MINGW_TRIPLET i686-w64-mingw32)
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR "")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/MingwToolchain.cmake)
