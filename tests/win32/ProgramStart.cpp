// win32_program_start [--screenshots FOLDER] [--exit-code N] PROGRAM.exe [ARGUMENTS...]
//
// Starts a program of the utility the way a user does and plays the user for
// the few steps of its start: every message box it shows is printed (caption
// and text) and answered with its default button, and a main window is
// printed and closed with its Close button. The program must then end by
// itself, with exit code N (0 unless given), within the time limit. With --screenshots, each
// window is also saved as a bitmap file (1.bmp, 2.bmp, ...) before it is
// answered.
//
// It refuses to start the program when the machine shows any CD/DVD drive:
// the program would send commands to it.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr DWORD kLimitMs = 60000;

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                      nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                        nullptr, nullptr);
  return out;
}

std::wstring TextOf(HWND w) {
  wchar_t text[4096] = {};
  ::GetWindowTextW(w, text, 4096);
  return text;
}

std::wstring ClassOf(HWND w) {
  wchar_t name[64] = {};
  ::GetClassNameW(w, name, 64);
  return name;
}

// Lines of a text, each indented, for the log.
std::string Indented(const std::wstring& text) {
  std::string out = "  ";
  for (char c : Utf8(text)) {
    out += c;
    if (c == '\n') out += "  ";
  }
  return out;
}

bool MachineHasCdDrive() {
  char roots[512] = {};
  const DWORD n = ::GetLogicalDriveStringsA(sizeof roots, roots);
  if (n == 0 || n > sizeof roots) return false;
  for (const char* root = roots; *root; root += std::strlen(root) + 1) {
    if (::GetDriveTypeA(root) == DRIVE_CDROM) {
      std::printf("refused: %s is a CD/DVD drive\n", root);
      return true;
    }
  }
  return false;
}

struct Search {
  DWORD process;
  std::vector<HWND> windows;
};

BOOL CALLBACK Collect(HWND w, LPARAM l) {
  auto* search = reinterpret_cast<Search*>(l);
  DWORD process = 0;
  ::GetWindowThreadProcessId(w, &process);
  if (process == search->process && ::IsWindowVisible(w)) search->windows.push_back(w);
  return TRUE;
}

// The static text of a message box (the control with identifier 0xFFFF).
std::wstring MessageText(HWND box) {
  wchar_t text[4096] = {};
  ::GetDlgItemTextW(box, 0xFFFF, text, 4096);
  return text;
}

BOOL CALLBACK FindDefault(HWND w, LPARAM l) {
  auto* found = reinterpret_cast<HWND*>(l);
  const LONG style = ::GetWindowLongW(w, GWL_STYLE);
  if (ClassOf(w) != L"Button" || !::IsWindowVisible(w)) return TRUE;
  if (!*found) *found = w;  // the first button, unless one is the default
  if ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
    *found = w;
    return FALSE;
  }
  return TRUE;
}

HWND DefaultButton(HWND box) {
  HWND found = nullptr;
  ::EnumChildWindows(box, FindDefault, reinterpret_cast<LPARAM>(&found));
  return found;
}

HWND ChildButton(HWND window, const wchar_t* caption) {
  return ::FindWindowExW(window, nullptr, L"Button", caption);
}

// The window as it is on the screen, as a 24-bit bitmap file.
void SaveScreenshot(HWND w, const std::wstring& file) {
  RECT r;
  ::GetWindowRect(w, &r);
  const int width = r.right - r.left, height = r.bottom - r.top;
  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
  ::SelectObject(memory, old);
  BITMAPINFOHEADER info = {};
  info.biSize = sizeof info;
  info.biWidth = width;
  info.biHeight = height;
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
  std::vector<char> pixels(stride * static_cast<DWORD>(height));
  ::GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(),
              reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
  BITMAPFILEHEADER header = {};
  header.bfType = 0x4D42;  // "BM"
  header.bfOffBits = sizeof header + sizeof info;
  header.bfSize = header.bfOffBits + static_cast<DWORD>(pixels.size());
  if (FILE* out = _wfopen(file.c_str(), L"wb")) {
    std::fwrite(&header, sizeof header, 1, out);
    std::fwrite(&info, sizeof info, 1, out);
    std::fwrite(pixels.data(), 1, pixels.size(), out);
    std::fclose(out);
  }
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::wstring screenshots;
  DWORD expectedExit = 0;
  for (;;) {
    if (argc > 2 && std::wstring(argv[1]) == L"--screenshots") {
      screenshots = argv[2];
    } else if (argc > 2 && std::wstring(argv[1]) == L"--exit-code") {
      expectedExit = static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10));
    } else {
      break;
    }
    argc -= 2;
    argv += 2;
  }
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: win32_program_start [--screenshots FOLDER] [--exit-code N] PROGRAM.exe "
                 "[ARGUMENTS...]\n");
    return 2;
  }
  if (MachineHasCdDrive()) return 2;

  std::wstring command;
  for (int i = 1; i < argc; ++i)
    command += (i > 1 ? L" \"" : L"\"") + std::wstring(argv[i]) + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
    std::printf("could not start %s (error %lu)\n", Utf8(argv[1]).c_str(), ::GetLastError());
    return 1;
  }
  std::vector<HWND> answered;
  int seen = 0;
  const DWORD start = ::GetTickCount();
  DWORD exitCode = STILL_ACTIVE;
  while (::GetTickCount() - start < kLimitMs) {
    if (::WaitForSingleObject(process.hProcess, 100) == WAIT_OBJECT_0) {
      ::GetExitCodeProcess(process.hProcess, &exitCode);
      break;
    }
    Search search{process.dwProcessId, {}};
    ::EnumWindows(Collect, reinterpret_cast<LPARAM>(&search));
    for (HWND w : search.windows) {
      bool done = false;
      for (HWND a : answered) done = done || a == w;
      if (done) continue;
      answered.push_back(w);
      ++seen;
      if (!screenshots.empty()) {
        ::Sleep(500);  // let it finish drawing
        SaveScreenshot(w, screenshots + L"\\" + std::to_wstring(seen) + L".bmp");
      }
      if (ClassOf(w) == L"#32770") {
        std::printf("message box \"%s\":\n%s\n", Utf8(TextOf(w)).c_str(),
                    Indented(MessageText(w)).c_str());
        // Its default button, as Enter would press it.
        HWND button = DefaultButton(w);
        std::printf("  -> %s\n", Utf8(TextOf(button)).c_str());
        ::PostMessageW(button, BM_CLICK, 0, 0);
      } else {
        std::printf("window \"%s\" (%s)\n", Utf8(TextOf(w)).c_str(), Utf8(ClassOf(w)).c_str());
        // The main window: its Close button, in any of the three languages,
        // ends the program.
        HWND close = nullptr;
        for (const wchar_t* caption :
             {L"&Close", L"Close", L"\u30AF\u30ED\u30FC\u30BA", L"\u95DC\u9589"})
          if (!close) close = ChildButton(w, caption);
        if (close) ::PostMessageW(close, BM_CLICK, 0, 0);
      }
      std::fflush(stdout);
    }
  }
  if (exitCode == STILL_ACTIVE) {
    std::printf("the program did not end within %lu s\n", kLimitMs / 1000);
    ::TerminateProcess(process.hProcess, 1);
    return 1;
  }
  std::printf("the program ended with exit code %lu after %d window(s)\n", exitCode, seen);
  return exitCode == expectedExit && seen > 0 ? 0 : 1;
}
