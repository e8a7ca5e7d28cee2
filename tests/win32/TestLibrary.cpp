// A library for the loader tests: one entry point.
extern "C" __declspec(dllexport) int TarvoTestAnswer() {
  return 42;
}
