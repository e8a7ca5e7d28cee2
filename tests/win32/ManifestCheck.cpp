// win32_manifest_check PROGRAM.exe
//
// Reads the application manifest from the program's resources (resource 1 of
// type RT_MANIFEST, the one Windows reads at start) and checks that it asks
// for administrator rights, common controls version 6 and DPI awareness.
// Prints the manifest; exit status 0 when every check passed.
#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: win32_manifest_check PROGRAM.exe\n");
    return 2;
  }
  HMODULE program =
      ::LoadLibraryExA(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!program) {
    std::fprintf(stderr, "cannot load %s (error %lu)\n", argv[1], ::GetLastError());
    return 1;
  }
  int failures = 0;
  HRSRC found = ::FindResourceA(program, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
  HGLOBAL loaded = found ? ::LoadResource(program, found) : nullptr;
  const char* bytes = loaded ? static_cast<const char*>(::LockResource(loaded)) : nullptr;
  if (!bytes) {
    std::printf("no manifest (resource 1 of type RT_MANIFEST)\n");
    ::FreeLibrary(program);
    return 1;
  }
  const std::string manifest(bytes, ::SizeofResource(program, found));
  std::printf("%s\n", manifest.c_str());
  const struct {
    const char* text;
    const char* what;
  } checks[] = {
      {"level=\"requireAdministrator\"", "administrator rights"},
      {"name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"", "common controls 6"},
      {">true</dpiAware>", "DPI awareness"},
  };
  for (const auto& c : checks) {
    const bool ok = manifest.find(c.text) != std::string::npos;
    std::printf("%s: %s\n", c.what, ok ? "yes" : "MISSING");
    if (!ok) ++failures;
  }
  ::FreeLibrary(program);
  return failures == 0 ? 0 : 1;
}
