// Runs the whole utility in this process as tarvo-sim run does: a package
// written into this program's own block, simulated drives, a scripted user,
// and the transcript kept for the test to read.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/DeviceIo.h"

namespace tarvo::test {

// The one-character settings of a test package.
struct Settings {
  char VISUAL_STYLE = '0';
  char LANGUAGE = '0';
  char N2OMESSAGE = '0';
  char CHKDISC = '0';
  char BOOTCODE = '0';
  char REBOOT = '0';
  char AUTOMODE = '0';
  char CLOSEAP = '0';
  char WARNING = '0';
};

// One image for the ORVA CD-RW QMZ418T from B100 to B1ZZ, carrying B1ZZ, of
// `size` bytes (131,072 goes through the vendor commands).
std::string ImageFor(const std::string& newFw = "B1ZZ", std::int32_t size = 65536,
                     const std::string& low = "B100", const std::string& high = "B1ZZ");

// The packaging tool's description (docs/packaging.md) of a package with
// these settings and images (a JSON list, such as '[' + ImageFor() + ']'; the
// brackets as characters, since GCC 12 at -O3 warns falsely (-Wrestrict) on a
// string literal + a temporary string).
std::string PackageJson(const Settings& settings, const std::string& images);

// Builds the package and writes it into this process's package block. An
// image file named "REV-SIZE.bin" is made as a simulated firmware image of
// SIZE bytes carrying REV; "unrunnable-SIZE.bin" as one the simulated drive
// takes but cannot run. `corrupt` may then change the block's bytes as a
// broken packaging step would.
void InstallPackage(const std::string& json,
                    const std::function<void(std::uint8_t* block)>& corrupt = {});

struct Transcript {
  std::vector<nlohmann::json> events;
  std::string failure;  // why the run did not go as scripted; empty when it did
  int status = 0;       // the program's exit status

  // The user's actions, the dialogs, boxes, modal forms, restart requests,
  // the termination and errors, one line each:
  //   click cmdUpdate    select 1    close refused    Warning "text" -> Yes
  //   box "caption" "text"    TReboot -> cmdRebootNow    reboot 6    terminate
  //   error: message
  std::vector<std::string> KeyEvents() const;
  std::vector<nlohmann::json> Of(const std::string& ev) const;
  // Each drive's revision in the end event, in drives-file order.
  std::vector<std::string> Revisions() const;
  // Commands a drive ("E:") received whose command block begins with
  // `cdbPrefix` ("3B", "1B 00 00 00 02"; empty: all), from event `from` on.
  int Commands(const std::string& drive, const std::string& cdbPrefix = "",
               std::size_t from = 0) const;
  // The texts a control of the main window showed, in order.
  std::vector<std::string> TextsOf(const std::string& control) const;
  // Index of the first event for which `match` holds, or events.size().
  std::size_t Find(const std::function<bool(const nlohmann::json&)>& match,
                   std::size_t from = 0) const;
  // Virtual time of an event, in seconds.
  static double Time(const nlohmann::json& event) { return event.at("t").get<double>(); }
};

// Runs the installed package against the drives with the script (both JSON
// in the formats of tarvo-sim run). `interpose` may put a backend between
// the program and the simulated machine; `virtualTime` false runs the
// simulated drives in real time as tarvo-sim run --realtime does.
using Interpose =
    std::function<std::unique_ptr<platform::DeviceBackend>(platform::DeviceBackend& machine)>;
Transcript RunScenario(const std::string& drivesJson, const std::string& scriptJson,
                       const Interpose& interpose = {}, bool virtualTime = true);

// The program's command line (`tarvo ARGS`) against the drives, as tarvo-sim
// cli runs it: by default with no terminal; `answers`: a terminal whose
// person gives these answers in turn; `liveProgress`: standard error is a
// terminal.
struct CommandLineSetup {
  std::vector<std::string> answers;
  bool terminal = false;
  bool liveProgress = false;
  Interpose interpose = {};
};

struct CommandLineRun {
  Transcript transcript;  // its status: the program's exit status
  std::string out;
  std::string err;
  int restartRequests = 0;
};

CommandLineRun RunCommandLine(const std::string& drivesJson, const std::vector<std::string>& args,
                              const CommandLineSetup& setup = {});

}  // namespace tarvo::test
