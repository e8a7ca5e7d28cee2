// tarvo-sim make-image: writes a firmware image the simulated drives accept,
// carrying the given revision (format: SimImage.h).
#include <cstdio>
#include <string>

#include "ReplacingOutput.h"
#include "SimImage.h"
#include "command/CliNumbers.h"
#include "command/Subcommand.h"
#include "package/Sha256.h"

namespace tarvo::sim::cli {

namespace {

constexpr const char* kUsage =
    "tarvo-sim make-image --revision XXXX --size BYTES [--pattern N] OUTPUT";

int UsageError(const std::string& what) {
  std::fprintf(stderr, "tarvo-sim make-image: %s\nusage:\n%s\n", what.c_str(), kUsage);
  return 2;
}

// The first word that does not start with '-' is OUTPUT; a second such word, or an empty one, is
// refused.
int RunMakeImage(int argc, char** argv) {
  std::string revision;
  std::string output;
  std::uint64_t size = 0;
  std::uint64_t pattern = 0;
  bool haveSize = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--revision" && i + 1 < argc) {
      revision = argv[++i];
    } else if (a == "--size" && i + 1 < argc) {
      // Size and pattern are both limited to 0xFFFFFFFF, so the 32-bit casts below keep their
      // values.
      if (!ParseUnsigned(argv[++i], 0xFFFFFFFF, &size)) return UsageError("bad --size");
      haveSize = true;
    } else if (a == "--pattern" && i + 1 < argc) {
      if (!ParseUnsigned(argv[++i], 0xFFFFFFFF, &pattern)) return UsageError("bad --pattern");
    } else if (!a.empty() && a[0] != '-' && output.empty()) {
      output = a;
    } else {
      return UsageError("unexpected argument \"" + a + "\"");
    }
  }
  if (revision.empty() || !haveSize || output.empty()) {
    return UsageError("--revision, --size and OUTPUT are needed");
  }
  // Checked only after all three are known to be present, so a missing option is reported first.
  if (!IsSimRevision(revision)) return UsageError("the revision must be 4 printable characters");
  // The image must at least hold its header; a smaller --size is a usage error, with status 2.
  if (size < kSimImageHeaderSize) {
    return UsageError("an image holds at least " + std::to_string(kSimImageHeaderSize) + " bytes");
  }

  const auto image =
      MakeSimImage(revision, static_cast<std::uint32_t>(size), static_cast<std::uint32_t>(pattern));
  ReplacingOutput out(output);
  // The output could not be opened: perror adds the system's reason to the file name.
  if (out.File() == nullptr) {
    std::perror(output.c_str());
    return 1;
  }
  const bool written = std::fwrite(image.data(), 1, image.size(), out.File()) == image.size();
  // A short write skips Commit through short-circuit evaluation; either failure gives status 1.
  if (!written || !out.Commit()) {
    std::perror(output.c_str());
    return 1;
  }
  // Confirms the size, the revision and the SHA-256 of the bytes written.
  std::printf("%s: %zu bytes, revision %s, sha256 %s\n", output.c_str(), image.size(),
              revision.c_str(), Sha256Hex(image.data(), image.size()).c_str());
  return 0;
}

const SubcommandRegistration kMakeImage("make-image", kUsage, RunMakeImage);

}  // namespace

}  // namespace tarvo::sim::cli
