// Libraries on Windows: the system's loader by name or in one folder, entry
// points, and keeping a library in memory while its code may still run.
#include <gtest/gtest.h>

#include "platform/Context.h"
#include "platform/Library.h"
#include "platform/windows/WindowsApi.h"

namespace tarvo::platform {
namespace {

constexpr const char* kFolder = TARVO_TEST_LIBRARY_FOLDER;

bool InMemory(const char* file) {
  return ::GetModuleHandleA(file) != nullptr;
}

class LibraryTest : public ::testing::Test {
 protected:
  void TearDown() override { platform::CurrentContext().SetLibrarySearchPath(""); }
};

TEST_F(LibraryTest, NamesMapToTheirDllFiles) {
  EXPECT_EQ(LibraryFileName("WNASPI32"), "WNASPI32.DLL");
  EXPECT_EQ(LibraryFileName("TARVOTEST"), "TARVOTEST.DLL");
}

TEST_F(LibraryTest, LoadsFromTheFolderFindsEntryPointsAndReleases) {
  platform::CurrentContext().SetLibrarySearchPath(kFolder);
  LibraryHandle library = LoadLibrary("TARVOTEST");
  ASSERT_NE(library, nullptr);
  EXPECT_TRUE(InMemory("TARVOTEST.DLL"));
  auto answer = reinterpret_cast<int (*)()>(GetProcAddress(library, "TarvoTestAnswer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(GetProcAddress(library, "GetASPI32SupportInfo"), nullptr);
  FreeLibrary(library);
  EXPECT_FALSE(InMemory("TARVOTEST.DLL"));
}

TEST_F(LibraryTest, WithAFolderNothingElseIsSearched) {
  // The system's own libraries are found by a plain name...
  LibraryHandle system = LoadLibrary("KERNEL32");
  EXPECT_NE(system, nullptr);
  FreeLibrary(system);
  // ...but not once a folder is given, and a library outside the search is not found.
  platform::CurrentContext().SetLibrarySearchPath(kFolder);
  EXPECT_EQ(LoadLibrary("KERNEL32"), nullptr);
  platform::CurrentContext().SetLibrarySearchPath("");
  EXPECT_EQ(LoadLibrary("TARVOTEST"), nullptr);
}

TEST_F(LibraryTest, NoNameLoadsNothing) {
  EXPECT_EQ(LoadLibrary(nullptr), nullptr);
  EXPECT_EQ(LoadLibrary(""), nullptr);
  EXPECT_EQ(GetProcAddress(nullptr, "TarvoTestAnswer"), nullptr);
  FreeLibrary(nullptr);
}

TEST_F(LibraryTest, TheLibraryOfSomeCodeStaysUntilReleasedAgain) {
  platform::CurrentContext().SetLibrarySearchPath(kFolder);
  LibraryHandle library = LoadLibrary("TARVOTEST");
  ASSERT_NE(library, nullptr);
  void* entry = GetProcAddress(library, "TarvoTestAnswer");
  LibraryHandle pinned = LoadLibraryOf(entry);
  EXPECT_EQ(pinned, library);
  FreeLibrary(library);
  EXPECT_TRUE(InMemory("TARVOTEST.DLL"));
  FreeLibrary(pinned);
  EXPECT_FALSE(InMemory("TARVOTEST.DLL"));

  int onTheStack = 0;
  EXPECT_EQ(LoadLibraryOf(&onTheStack), nullptr);
}

}  // namespace
}  // namespace tarvo::platform
