#include "PackTool.h"

#include <algorithm>
#include <cstring>

#include "BlockBuilder.h"
#include "BlockLocator.h"
#include "FileAccess.h"
#include "OneLineText.h"
#include "PackError.h"
#include "PackageDescription.h"
#include "PackageReport.h"
#include "ProfileData.h"
#include "package/PackageBlock.h"

namespace tarvo::pack {

namespace {

constexpr const char* kUsage =
    "usage: tarvo-pack write PROGRAM PACKAGE.json OUTPUT\n"
    "       tarvo-pack write --block PACKAGE.json OUTPUT\n"
    "       tarvo-pack inspect PROGRAM [--json]\n"
    "       tarvo-pack extract PROGRAM N OUTPUT\n";

struct UsageError {
  std::string message;
};

void Write(const std::vector<std::string>& args) {
  if (args.size() != 4) throw UsageError{"write needs three arguments"};
  const bool bare = args[1] == "--block";
  // Everything is read and checked before any output is written.
  const std::vector<std::uint8_t> block = BuildBlock(LoadDescription(args[2]));
  if (bare) {
    WriteWholeFile(args[3], block.data(), block.size(), NewFileMode());
    return;
  }
  std::vector<std::uint8_t> program = ReadWholeFile(args[1]);
  const std::size_t at = LocateBlock(program, args[1]);
  std::copy(block.begin(), block.end(), program.begin() + static_cast<std::ptrdiff_t>(at));
  WriteWholeFile(args[3], program.data(), program.size(), FileMode(args[1]));
}

int Inspect(const std::vector<std::string>& args, std::ostream& out) {
  const bool asJson = args.size() == 3 && args[2] == "--json";
  if (args.size() != 2 && !asJson) throw UsageError{"inspect needs PROGRAM and optionally --json"};
  const std::vector<std::uint8_t> file = ReadWholeFile(args[1]);
  const std::size_t at = LocateBlock(file, args[1]);
  nlohmann::ordered_json report = ReportPackage(file.data() + at);
  // Placeholder profile data is never sent to a real drive: such a program
  // cannot update a drive whose flash chip is in the profile table.
  report["profile_data"] = ProfileDataName(FindProfileData(file));
  if (asJson) {
    report["block_offset"] = at;
    out << report.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
  } else {
    out << "Package block at offset " << at << " of " << args[1] << "\n" << FormatReport(report);
  }
  return report["usable"].get<bool>() ? 0 : 1;
}

void Extract(const std::vector<std::string>& args) {
  if (args.size() != 4) throw UsageError{"extract needs PROGRAM, N and OUTPUT"};
  const std::string& number = args[2];
  if (number.empty() || number.size() > 2 ||
      !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    throw UsageError{"image number must be 1 to 4, got \"" + number + "\""};
  }
  const std::vector<std::uint8_t> file = ReadWholeFile(args[1]);
  const std::size_t at = LocateBlock(file, args[1]);
  const std::vector<std::uint8_t> image = ExtractImage(file.data() + at, std::stoi(number));
  WriteWholeFile(args[3], image.data(), image.size(), NewFileMode());
}

}  // namespace

int RunPackTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    if (args.empty()) throw UsageError{"no command given"};
    const std::string& command = args[0];
    if (command == "-h" || command == "--help" || command == "help") {
      out << kUsage;
      return 0;
    }
    if (command == "write") {
      Write(args);
      return 0;
    }
    if (command == "inspect") return Inspect(args, out);
    if (command == "extract") {
      Extract(args);
      return 0;
    }
    throw UsageError{"unknown command \"" + command + "\""};
  } catch (const UsageError& e) {
    err << "tarvo-pack: " << tool_text::OneLine(e.message) << "\n" << kUsage;
    return 2;
  } catch (const std::exception& e) {
    // A refusal, PackError or other, is one line whatever texts it quotes.
    err << "tarvo-pack: " << tool_text::OneLine(e.what()) << "\n";
    return 1;
  }
}

}  // namespace tarvo::pack
