// tarvo-sim: simulated drives and tools around them. Subcommands register
// themselves (cli/Subcommand.h); this only dispatches, answers --version and
// each subcommand's --help, and reads "--opt=value" as "--opt value".
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "OneLineText.h"
#include "command/Subcommand.h"
#include "workflow/ExitStatus.h"

namespace {

// An error no subcommand answered: the status of a program that failed on
// its own.
constexpr int kUnexpectedErrorStatus = tarvo::ToInt(tarvo::ExitStatus::kInternalError);

void Usage(std::FILE* out) {
  std::fprintf(out, "usage:\n");
  for (const auto& c : tarvo::sim::cli::Subcommands()) std::fprintf(out, "%s\n", c.usage.c_str());
  std::fprintf(out, "tarvo-sim --version\ntarvo-sim [SUBCOMMAND] --help\n");
}

bool IsHelp(const char* word) {
  return !std::strcmp(word, "--help") || !std::strcmp(word, "-h");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || IsHelp(argv[1])) {
    Usage(argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  if (!std::strcmp(argv[1], "--version")) {
    if (argc != 2) {
      std::fprintf(stderr, "tarvo-sim: --version goes alone\n");
      return 2;
    }
    std::printf("tarvo-sim %s\n", TARVO_VERSION);
    return 0;
  }
  for (const auto& c : tarvo::sim::cli::Subcommands()) {
    if (c.name != argv[1]) continue;
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) {
      if (IsHelp(argv[i])) {
        std::printf("usage:\n%s\n", c.usage.c_str());
        return 0;
      }
      const char* eq = std::strchr(argv[i], '=');
      if (i > 1 && !std::strncmp(argv[i], "--", 2) && eq && eq > argv[i] + 2) {
        words.emplace_back(static_cast<const char*>(argv[i]), eq);
        words.emplace_back(eq + 1);
      } else {
        words.emplace_back(argv[i]);
      }
    }
    std::vector<char*> args;
    for (std::string& w : words) args.push_back(w.data());
    args.push_back(nullptr);
    // Each subcommand answers what it expects; anything else that escapes it
    // (memory exhausted while reading a file, say) is still one line and a
    // defined status, never an abort.
    try {
      return c.run(static_cast<int>(words.size()), args.data());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "tarvo-sim %s: %s\n", c.name.c_str(),
                   tarvo::tool_text::ErrorLine(e).c_str());
    } catch (...) {
      std::fprintf(stderr, "tarvo-sim %s: unexpected error\n", c.name.c_str());
    }
    return kUnexpectedErrorStatus;
  }
  std::fprintf(stderr, "tarvo-sim: unknown subcommand \"%s\"\n", argv[1]);
  Usage(stderr);
  return 2;
}
