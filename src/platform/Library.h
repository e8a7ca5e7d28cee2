// Loading a library at run time and looking up its entry points.
#pragma once

#include <cstdint>

namespace tarvo::platform {

using LibraryHandle = void*;

// `name` is the platform-neutral library name ("WNASPI32"); the backend maps it
// to the file name of the platform (libwnaspi32.so on the library path here).
LibraryHandle LoadLibrary(const char* name);
void* GetProcAddress(LibraryHandle library, const char* symbol);
void FreeLibrary(LibraryHandle library);

}  // namespace tarvo::platform
