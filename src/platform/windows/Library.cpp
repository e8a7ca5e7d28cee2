// Libraries on Windows: LoadLibraryA, GetProcAddress, FreeLibrary. A library
// name without a folder is looked up the system's way (the program's folder,
// the system folders, PATH), which is where an installed ASPI manager lives.
#include "platform/Library.h"

#include "platform/Context.h"
#include "platform/windows/WindowsApi.h"

namespace tarvo::platform {

std::string LibraryFileName(const char* name) {
  return std::string(name) + ".DLL";
}

LibraryHandle LoadLibrary(const char* name) {
  if (!name || !*name) return nullptr;
  const std::string folder = CurrentContext().LibrarySearchPath();
  if (folder.empty()) return ::LoadLibraryA(name);
  // A full path: the system looks nowhere else.
  return ::LoadLibraryA((folder + "\\" + LibraryFileName(name)).c_str());
}

void* GetProcAddress(LibraryHandle library, const char* symbol) {
  if (!library || !symbol) return nullptr;
  return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(library), symbol));
}

void FreeLibrary(LibraryHandle library) {
  if (library) ::FreeLibrary(static_cast<HMODULE>(library));
}

LibraryHandle LoadLibraryOf(const void* code) {
  HMODULE module = nullptr;
  if (!::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, static_cast<LPCSTR>(code),
                            &module))
    return nullptr;
  return module;
}

}  // namespace tarvo::platform
