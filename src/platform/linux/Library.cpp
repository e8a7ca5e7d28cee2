/*
 * Loads shared libraries by a short name through dlopen, optionally under the context's search
 * folder, and wraps dlsym and dlclose.
 */
#include "platform/Library.h"

#include <dlfcn.h>

#include <cctype>

#include "platform/Context.h"

namespace tarvo::platform {

std::string LibraryFileName(const char* name) {
  std::string file = "lib";
  for (const char* p = name; *p; ++p)
    file += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
  return file + ".so";
}

LibraryHandle LoadLibrary(const char* name) {
  if (!name || !*name) return nullptr;
  std::string file = LibraryFileName(name);
  // A path with a slash bypasses the library path.
  if (const std::string folder = CurrentContext().LibrarySearchPath(); !folder.empty())
    file = folder + "/" + file;
  // RTLD_NOW resolves every symbol at load time, so a library with unresolved symbols fails here
  // rather than at its first call.
  return dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* GetProcAddress(LibraryHandle library, const char* symbol) {
  if (!library || !symbol) return nullptr;
  return dlsym(library, symbol);
}

void FreeLibrary(LibraryHandle library) {
  if (library) dlclose(library);
}

LibraryHandle LoadLibraryOf(const void* code) {
  Dl_info info;
  if (!dladdr(code, &info) || !info.dli_fname) return nullptr;
  // RTLD_NOLOAD returns a handle only when the object containing code is already loaded. That
  // handle is an extra reference, to be given back with FreeLibrary.
  return dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
}

}  // namespace tarvo::platform
