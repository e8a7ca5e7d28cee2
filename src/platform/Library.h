// Loading a library at run time and looking up its entry points.
#pragma once

#include <string>

namespace tarvo::platform {

using LibraryHandle = void*;

// `name` is the platform-neutral library name ("WNASPI32"); it maps to the file
// name of this platform, "lib" + the name in lower case + ".so", looked up on
// the library path (LD_LIBRARY_PATH, then the system's folders), or in the one
// folder the context in force names (Context.h).
LibraryHandle LoadLibrary(const char* name);
void* GetProcAddress(LibraryHandle library, const char* symbol);
void FreeLibrary(LibraryHandle library);

// The library that holds `code`, loaded once more so that it stays in memory
// until the matching FreeLibrary; nullptr when no library holds it.
LibraryHandle LoadLibraryOf(const void* code);

// The file name a library name maps to ("WNASPI32" -> "libwnaspi32.so").
std::string LibraryFileName(const char* name);

}  // namespace tarvo::platform
