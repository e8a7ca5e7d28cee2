/*
 * Runs the tarvo-pack command line: splits "--opt=value" words, answers help and version, and
 * dispatches write, inspect and extract. Each command reads and checks all its input, locating the
 * single package block where a program is given, before WriteWholeFile or the report writes
 * anything. RunPackTool turns a UsageError into its message and the usage text with status 2, and
 * any other exception into one error line with status 1.
 */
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
#include "ReportJson.h"
#include "package/PackageBlock.h"
#include "platform/JsonWriter.h"

namespace tarvo::pack {

namespace {

constexpr const char* kUsage =
    "usage: tarvo-pack write PROGRAM PACKAGE.json OUTPUT\n"
    "       tarvo-pack write --block PACKAGE.json OUTPUT\n"
    "       tarvo-pack inspect PROGRAM [--json]\n"
    "       tarvo-pack extract PROGRAM N OUTPUT\n"
    "       tarvo-pack --version\n"
    "       tarvo-pack [COMMAND] --help\n";

struct CommandHelp {
  const char* command;
  const char* text;
};
constexpr CommandHelp kCommandHelp[] = {
    {"write",
     "usage: tarvo-pack write PROGRAM PACKAGE.json OUTPUT\n"
     "       tarvo-pack write --block PACKAGE.json OUTPUT\n"
     "Writes the package PACKAGE.json describes into a copy of PROGRAM named\n"
     "OUTPUT, or with --block the bare package block. Nothing is written when\n"
     "the description or an image is refused.\n"},
    {"inspect",
     "usage: tarvo-pack inspect PROGRAM [--json]\n"
     "Shows the package PROGRAM carries as the program reads it; with --json as\n"
     "one JSON object. Exit status 1 when the package is not usable.\n"},
    {"extract",
     "usage: tarvo-pack extract PROGRAM N OUTPUT\n"
     "Writes image N (1 to 4) of the package PROGRAM carries, as the program\n"
     "restores it, into OUTPUT.\n"},
};

bool IsHelp(const std::string& word) {
  return word == "-h" || word == "--help";
}

// "--opt=value" is read as "--opt value".
std::vector<std::string> SplitOptionValues(const std::vector<std::string>& args) {
  std::vector<std::string> split;
  for (const std::string& a : args) {
    const std::size_t eq = a.find('=');
    if (a.rfind("--", 0) == 0 && eq != std::string::npos && eq > 2) {
      split.push_back(a.substr(0, eq));
      split.push_back(a.substr(eq + 1));
    } else {
      split.push_back(a);
    }
  }
  return split;
}

// Not derived from std::exception, so RunPackTool's own handler for it, not the std::exception
// one, reports it with the usage text.
struct UsageError {
  std::string message;
};

// args holds "write", PROGRAM or --block, PACKAGE.json and OUTPUT.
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
  // The block fits in place, since FindBlocks only accepts starts with a whole block left in the
  // file.
  std::copy(block.begin(), block.end(), program.begin() + static_cast<std::ptrdiff_t>(at));
  // The patched program keeps PROGRAM's permission bits; a bare block or an extracted image gets
  // the umask's mode instead.
  WriteWholeFile(args[3], program.data(), program.size(), FileMode(args[1]));
}

// args is taken by value because --json is erased from it.
int Inspect(std::vector<std::string> args, std::ostream& out) {
  // --json may stand before or after PROGRAM.
  const auto json = std::find(args.begin() + 1, args.end(), "--json");
  const bool asJson = json != args.end();
  if (asJson) args.erase(json);
  // Only the first --json is removed, so a second one, or any other "--" word, leaves a usage
  // error.
  if (args.size() != 2 || args[1].rfind("--", 0) == 0)
    throw UsageError{"inspect needs PROGRAM and optionally --json"};
  const std::vector<std::uint8_t> file = ReadWholeFile(args[1]);
  const std::size_t at = LocateBlock(file, args[1]);
  nlohmann::ordered_json report = ReportPackage(file.data() + at);
  // Placeholder profile data is never sent to a real drive: such a program
  // cannot update a drive whose flash chip is in the profile table.
  report["profile_data"] = ProfileDataName(FindProfileData(file));
  if (asJson) {
    // The offset appears only in the JSON form; the text form names it in its heading.
    report["block_offset"] = at;
    // The names tarvo --list uses for the same things, beside inspect's own,
    // and the format's version first, as in every document of the programs.
    report["flash_profiles"] = report["profile_data"];
    nlohmann::ordered_json document{{"format_version", platform::kJsonFormatVersion}};
    document.update(report);
    out << WriteReportJson(document);
  } else {
    out << "Package block at offset " << at << " of " << args[1] << "\n" << FormatReport(report);
  }
  // Exit status 1 when the package is not usable, whatever the output form.
  return report["usable"].get<bool>() ? 0 : 1;
}

void Extract(const std::vector<std::string>& args) {
  if (args.size() != 4) throw UsageError{"extract needs PROGRAM, N and OUTPUT"};
  const std::string& number = args[2];
  // Only the form is checked here: one or two digits, so std::stoi neither throws nor overflows;
  // e.g. "07" gives 7.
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

int RunPackTool(const std::vector<std::string>& given, std::ostream& out, std::ostream& err) {
  try {
    const std::vector<std::string> args = SplitOptionValues(given);
    if (args.empty()) throw UsageError{"no command given"};
    const std::string& command = args[0];
    // Help comes first, before any argument is checked.
    if (IsHelp(command) || command == "help") {
      out << kUsage;
      return 0;
    }
    if (command == "--version") {
      if (args.size() != 1) throw UsageError{"--version goes alone"};
      out << "tarvo-pack " << TARVO_VERSION << "\n";
      return 0;
    }
    // COMMAND --help: that command's usage, whatever else is given.
    for (const CommandHelp& h : kCommandHelp) {
      // A help word anywhere after a known command prints only that command's help, e.g. "write a
      // b --help".
      if (command == h.command && std::any_of(args.begin() + 1, args.end(), IsHelp)) {
        out << h.text;
        return 0;
      }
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
    // Usage errors exit with status 2, refusals and failures with 1.
    return 2;
  } catch (const std::exception& e) {
    // A refusal, PackError or other (memory exhausted by a huge file, say),
    // is one line whatever texts it quotes, never an abort.
    err << "tarvo-pack: " << tool_text::ErrorLine(e) << "\n";
    return 1;
  } catch (...) {
    err << "tarvo-pack: unexpected error\n";
    return 1;
  }
}

}  // namespace tarvo::pack
