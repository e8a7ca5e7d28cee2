/*
 * Runs the whole utility inside the test process and turns its trace into events a test can query.
 * InstallPackage writes the simulated firmware images that a description names into a per-process
 * temporary folder. It then builds the package block and copies it over this process's embedded
 * block, where a later run finds it. RunScenario and RunCommandLine parse the drives and script
 * JSON into simulator settings and run the simulator while a trace sink collects each line. Each
 * line is parsed into one JSON event of a Transcript, whose members filter events by their "ev"
 * field.
 */
#include "tests/scenarios/ScenarioSupport.h"

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "BlockBuilder.h"
#include "CommandLineScenario.h"
#include "DrivesFile.h"
#include "PackageDescription.h"
#include "ScenarioRunner.h"
#include "ScenarioScript.h"
#include "SimImage.h"
#include "package/EmbeddedPackageBlock.h"
#include "platform/Context.h"
#include "platform/Trace.h"

namespace tarvo::test {

using nlohmann::json;

namespace {

// Runs `run` with the caller's services (a system log it reads) and a trace
// sink that keeps the run's record in `lines`.
template <class Run>
auto WithRecord(std::vector<std::string>& lines, Run run) {
  // Serialises appends to `lines`, so trace lines emitted from more than one thread during a run
  // do not race on the vector.
  std::mutex m;
  // A copy of the caller's current context, so the run keeps every other service it had and only
  // the trace sink is replaced.
  platform::Context context(platform::CurrentContext());
  // The sink captures `lines` and `m` by reference. This only holds because `run()` finishes
  // before WithRecord returns and both go out of scope.
  context.SetTraceSink([&](const std::string& line) {
    std::lock_guard<std::mutex> lk(m);
    lines.push_back(line);
  });
  // Puts the copied context in force for the rest of this scope. The sink is set before this line,
  // so the run sees it from its first trace line on.
  const platform::ScopedContext inForce(context);
  // The return type is deduced from `run`, so the same helper yields a ScenarioOutcome or a
  // CommandLineScenarioOutcome.
  return run();
}

// Simulated firmware images, made once per process in a folder of its own.
class ImageFolder {
 public:
  // The folder name joins the process id and a process-wide atomic counter. Separate test
  // processes get separate folders, and so do two instances in one process; for example, process
  // 4242 gets "tarvo-scenario-4242-0" first.
  ImageFolder() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("tarvo-scenario-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
  }
  // Uses the error_code overload, so a failed removal is ignored instead of throwing from a
  // destructor. Through Images() this runs once, at process exit.
  ~ImageFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& Path() const { return path_; }

  // Makes every "REV-SIZE.bin" and "unrunnable-SIZE.bin" the description
  // names; the latter is an image whose check sum the drive refuses to run.
  void MakeImages(const std::string& description) {
    // Matches a quoted file name: either four printable non-space ASCII characters or the word
    // "unrunnable", then a hyphen, a decimal size and ".bin". For example, "B1ZZ-65536.bin" yields
    // the groups "B1ZZ" and "65536".
    static const std::regex name("\"([!-~]{4}|unrunnable)-([0-9]+)\\.bin\"");
    // Searches the raw description text, so a matching quoted name is made wherever it appears,
    // not only under a "file" key.
    for (std::sregex_iterator it(description.begin(), description.end(), name), end; it != end;
         ++it) {
      const std::filesystem::path file = path_ / (it->str(1) + "-" + it->str(2) + ".bin");
      // Images live in the folder for the whole process, so a name already made by an earlier test
      // is reused. The same name always produces the same call, so its bytes would not differ.
      if (std::filesystem::exists(file)) continue;
      const bool unrunnable = it->str(1) == "unrunnable";
      // An unrunnable image is first made as a normal image carrying B1ZZ, then altered below. The
      // size comes from the name's digits.
      auto bytes = sim::MakeSimImage(unrunnable ? "B1ZZ" : it->str(1),
                                     static_cast<std::uint32_t>(std::stoul(it->str(2))), 7);
      // An empty result is treated as a failure to make the image, and the test stops with the
      // file's path in the message.
      if (bytes.empty()) throw std::runtime_error("cannot make image " + file.string());
      // Inverting every bit of byte 12 is the one change that turns the normal image into the one
      // the header describes as taken but not run.
      if (unrunnable) bytes[12] ^= 0xFF;
      // The temporary stream is closed at the end of this statement, so the file is complete
      // before the package builder reads it.
      std::ofstream(file, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
    }
  }

 private:
  std::filesystem::path path_;
};

// A function-local static, created on first use, so every test in the process shares one folder
// and its images.
ImageFolder& Images() {
  static ImageFolder folder;
  return folder;
}

// Wraps a JSON string value in double quotes for a KeyEvents line. Inner quotes are not escaped,
// and a value that is not a string makes `get` throw.
std::string Quoted(const json& v) {
  // '"' + ..., not "\"" + ...: GCC 12 at -O3 warns falsely that a string
  // literal + a temporary string copies overlapping memory (-Wrestrict).
  return '"' + v.get<std::string>() + '"';
}

}  // namespace

// Builds one image object by plain concatenation, so the arguments must not contain quotes. The
// default call gives file "B1ZZ-65536.bin", new_fw "B1ZZ" and one rule from B100 to B1ZZ for the
// fixed, space-padded vendor and product. The file name takes the form MakeImages recognises.
std::string ImageFor(const std::string& newFw, std::int32_t size, const std::string& low,
                     const std::string& high) {
  return R"({"file": ")" + newFw + "-" + std::to_string(size) + R"(.bin", "new_fw": ")" + newFw +
         R"(", "rules": [{"low": ")" + low + R"(", "high": ")" + high +
         R"(", "vendor": "ORVA    ", "product": "CD-RW  QMZ418T  "}]})";
}

// Each setting becomes `"KEY": "c"` with its one character. With a default Settings, for example,
// every value is "0". `images` is spliced in unchanged, so it must already be a JSON list.
std::string PackageJson(const Settings& s, const std::string& images) {
  auto setting = [](const char* key, char value) {
    return std::string("\"") + key + "\": \"" + value + "\"";
  };
  return R"({"title": "Flash Program for ORVA CD-RW  QMZ418T", "model": "ORVA CD-RW  QMZ418T",)"
         R"( "settings": {)" +
         setting("VISUAL_STYLE", s.VISUAL_STYLE) + ", " + setting("LANGUAGE", s.LANGUAGE) + ", " +
         setting("N2OMESSAGE", s.N2OMESSAGE) + ", " + setting("CHKDISC", s.CHKDISC) + ", " +
         setting("BOOTCODE", s.BOOTCODE) + ", " + setting("REBOOT", s.REBOOT) + ", " +
         setting("AUTOMODE", s.AUTOMODE) + ", " + setting("CLOSEAP", s.CLOSEAP) + ", " +
         setting("WARNING", s.WARNING) + R"(}, "images": )" + images + "}";
}

// The order matters: the images are made first, because the description is parsed against files in
// Images().Path(). The block is copied only once it is built, and `corrupt` sees the installed
// bytes.
void InstallPackage(const std::string& description,
                    const std::function<void(std::uint8_t*)>& corrupt) {
  Images().MakeImages(description);
  const std::vector<std::uint8_t> block =
      pack::BuildBlock(pack::ParseDescription(description, "test package", Images().Path()));
  // The process's own package block. What is written here stays until the next InstallPackage, so
  // each test installs its package before running.
  std::uint8_t* own = EmbeddedPackageBlock().Data();
  std::memcpy(own, block.data(), block.size());
  // An empty std::function means no change to the installed block.
  if (corrupt) corrupt(own);
}

// Fills the simulator's settings from the parsed drives and script and moves them into the run.
// The transcript then carries the run's failure text, its exit status and every trace line as a
// parsed event.
Transcript RunScenario(const std::string& drivesJson, const std::string& scriptJson,
                       const Interpose& interpose, bool virtualTime) {
  sim::ScenarioSettings settings;
  settings.interpose = interpose;
  settings.virtualTime = virtualTime;
  settings.drives = sim::ParseDrivesJson(drivesJson, "test drives");
  settings.script = sim::ParseScript(scriptJson, "test script");

  std::vector<std::string> lines;
  const sim::ScenarioOutcome outcome =
      WithRecord(lines, [&] { return sim::RunScenario(std::move(settings)); });

  Transcript t;
  t.failure = outcome.failure;
  t.status = outcome.exitStatus;
  // Each trace line must be one JSON document; a line that is not one makes json::parse throw.
  for (const std::string& line : lines) t.events.push_back(json::parse(line));
  return t;
}

// Like RunScenario, but drives the command line. Standard output and standard error are captured
// into strings instead of the process's streams.
CommandLineRun RunCommandLine(const std::string& drivesJson, const std::vector<std::string>& args,
                              const CommandLineSetup& setup) {
  sim::CommandLineScenarioSettings settings;
  settings.drives = sim::ParseDrivesJson(drivesJson, "test drives");
  settings.args = args;
  settings.interpose = setup.interpose;
  std::ostringstream out, err;
  settings.out = &out;
  settings.err = &err;
  settings.terminal.liveProgress = setup.liveProgress;
  // Answers alone make the simulated terminal able to ask, even when `terminal` is false.
  if (setup.terminal || !setup.answers.empty()) {
    settings.terminal.canAsk = true;
    // Shared so that every copy of the callback consumes the same queue, in order.
    auto answers = std::make_shared<std::vector<std::string>>(setup.answers);
    // Captures `err` by reference; this is valid only because the run completes before this
    // function returns. Once the answers run out it yields nullopt.
    settings.terminal.readAnswer = [answers, &err]() -> std::optional<std::string> {
      if (answers->empty()) return std::nullopt;
      std::string a = answers->front();
      answers->erase(answers->begin());
      // Echoing each answer into `err` keeps the captured error text in the order a person at the
      // terminal would see it.
      err << a << "\n";  // as the terminal would echo it
      return a;
    };
  }

  std::vector<std::string> lines;
  const sim::CommandLineScenarioOutcome outcome =
      WithRecord(lines, [&] { return sim::RunCommandLineScenario(std::move(settings)); });

  CommandLineRun run;
  // Only the status is copied into the transcript; `failure` stays empty for a command-line run.
  run.transcript.status = outcome.exitStatus;
  for (const std::string& line : lines) run.transcript.events.push_back(json::parse(line));
  run.out = out.str();
  run.err = err.str();
  run.restartRequests = outcome.restartRequests;
  return run;
}

// Maps each event to the one-line form the tests compare. For example, a dialog of kind Warning
// with text "Please remove the disc." and answer OK becomes `Warning "Please remove the disc." ->
// OK`. Events of other kinds, and user events with other actions, add nothing. A missing field
// makes `at` throw.
std::vector<std::string> Transcript::KeyEvents() const {
  std::vector<std::string> out;
  for (const json& e : events) {
    const std::string ev = e.at("ev");
    if (ev == "user") {
      const std::string action = e.at("action");
      if (action == "click") out.push_back("click " + e.at("name").get<std::string>());
      if (action == "select") out.push_back("select " + std::to_string(e.at("index").get<int>()));
      if (action == "close")
        out.push_back(e.at("accepted").get<bool>() ? "close accepted" : "close refused");
    } else if (ev == "dialog") {
      out.push_back(e.at("kind").get<std::string>() + " " + Quoted(e.at("text")) + " -> " +
                    e.at("answer").get<std::string>());
    } else if (ev == "box") {
      out.push_back("box " + Quoted(e.at("caption")) + " " + Quoted(e.at("text")));
    } else if (ev == "form") {
      out.push_back(e.at("form").get<std::string>() + " -> " + e.at("answer").get<std::string>());
    } else if (ev == "reboot") {
      out.push_back("reboot " + std::to_string(e.at("flags").get<int>()));
    } else if (ev == "terminate") {
      out.push_back("terminate");
    } else if (ev == "error") {
      out.push_back("error: " + e.at("message").get<std::string>());
    }
  }
  return out;
}

// Copies every event whose "ev" equals `ev`, in transcript order.
std::vector<json> Transcript::Of(const std::string& ev) const {
  std::vector<json> out;
  for (const json& e : events)
    if (e.at("ev") == ev) out.push_back(e);
  return out;
}

// Returns an empty list unless there is exactly one end event. A run without one therefore fails
// any comparison against expected revisions.
std::vector<std::string> Transcript::Revisions() const {
  std::vector<std::string> out;
  const std::vector<json> end = Of("end");
  if (end.size() != 1) return out;
  for (const json& d : end[0].at("drives")) out.push_back(d.at("revision"));
  return out;
}

// `rfind(cdbPrefix, 0) == 0` is a starts-with test, so an empty prefix counts every command to the
// drive. Starting at `from` lets a caller count within a window: Commands(d, p, a) minus
// Commands(d, p, b) counts the events from index a up to b.
int Transcript::Commands(const std::string& drive, const std::string& cdbPrefix,
                         std::size_t from) const {
  int n = 0;
  for (std::size_t i = from; i < events.size(); ++i) {
    const json& e = events[i];
    if (e.at("ev") == "cdb" && e.at("drive") == drive &&
        e.at("cdb").get<std::string>().rfind(cdbPrefix, 0) == 0)
      ++n;
  }
  return n;
}

// Only control events of the TTarvoMain form that carry a "text" field count. `value(..., "")`
// keeps events that lack "form" or "name" from throwing.
std::vector<std::string> Transcript::TextsOf(const std::string& control) const {
  std::vector<std::string> out;
  for (const json& e : events)
    if (e.at("ev") == "control" && e.value("form", "") == "TTarvoMain" &&
        e.value("name", "") == control && e.contains("text"))
      out.push_back(e.at("text"));
  return out;
}

// Returns events.size() when nothing matches, so callers test the result with `<` before indexing.
std::size_t Transcript::Find(const std::function<bool(const json&)>& match,
                             std::size_t from) const {
  for (std::size_t i = from; i < events.size(); ++i)
    if (match(events[i])) return i;
  return events.size();
}

}  // namespace tarvo::test
