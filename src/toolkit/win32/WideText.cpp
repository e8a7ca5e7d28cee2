/*
 * Converts between UTF-8 and UTF-16 in two passes: the first call to the system conversion
 * function measures the output, and the second fills a string of exactly that length.
 */
#include "toolkit/win32/WideText.h"

#include "platform/windows/WindowsApi.h"

namespace tarvo::toolkit::win32 {

std::wstring Widen(std::string_view utf8) {
  // Empty input returns early because the conversion functions treat a zero length as an error. If
  // measuring fails, `needed` is 0 and the result is empty.
  if (utf8.empty()) return {};
  const int length = static_cast<int>(utf8.size());
  const int needed = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), needed);
  return wide;
}

std::string Narrow(std::wstring_view utf16) {
  // Mirrors Widen: an empty input returns early, and a failed measuring pass yields an empty
  // string.
  if (utf16.empty()) return {};
  const int length = static_cast<int>(utf16.size());
  const int needed =
      ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(needed), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, narrow.data(), needed, nullptr, nullptr);
  return narrow;
}

}  // namespace tarvo::toolkit::win32
