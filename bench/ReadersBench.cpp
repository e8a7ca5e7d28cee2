// Reading the files the tools take: the time grows in proportion to the
// text, and a document nested far too deep is refused at once.
//
//   tarvo-bench-readers [--benchmark_filter=...]
//
// BM_ReadDrivesFile/1000000 reads a 17 MB drives file (a million entries)
// and reports an error when one reading takes 2 s of processor time or more.
#include <benchmark/benchmark.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cstddef>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <string>

#include "DrivesFile.h"
#include "PackError.h"
#include "PackageDescription.h"
#include "ScenarioScript.h"
#include "StrictJson.h"

namespace tarvo::bench {

namespace {

constexpr std::int64_t kSeventeenMegabytes = 1000000;  // entries of 17 bytes
constexpr double kLongestSeconds = 2.0;

// {"drives":[{"type":"fixed"},{"type":"fixed"},...]}: 17 bytes an entry.
std::string DrivesText(std::int64_t entries) {
  std::string text = "{\"drives\":[";
  text.reserve(static_cast<std::size_t>(entries) * 17 + 16);
  for (std::int64_t i = 0; i < entries; ++i) {
    if (i != 0) text += ',';
    text += "{\"type\":\"fixed\"}";
  }
  return text + "]}";
}

// {"actions":[{"answer":"OK"},...]}: 16 bytes an entry.
std::string ScriptText(std::int64_t entries) {
  std::string text = "{\"actions\":[";
  for (std::int64_t i = 0; i < entries; ++i) {
    if (i != 0) text += ',';
    text += "{\"answer\":\"OK\"}";
  }
  return text + "]}";
}

// An array `depth` levels deep as the value of `key`.
std::string DeepText(const std::string& key, std::int64_t depth) {
  const auto n = static_cast<std::size_t>(depth);
  return "{\"" + key + "\":" + std::string(n, '[') + std::string(n, ']') + "}";
}

void BM_ReadDrivesFile(benchmark::State& state) {
  const std::string text = DrivesText(state.range(0));
  // One reading first, untimed: the rest then reuse its memory (see main).
  benchmark::DoNotOptimize(sim::ParseDrivesJson(text, "bench").drives.size());
  // Processor time: on a machine shared with other work the clock on the
  // wall says more about the others.
  double longest = 0;
  for (auto _ : state) {
    const std::clock_t start = std::clock();
    const sim::BusConfig bus = sim::ParseDrivesJson(text, "bench");
    benchmark::DoNotOptimize(bus.drives.data());
    longest = std::max(longest, static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
  }
  if (state.range(0) == kSeventeenMegabytes && longest >= kLongestSeconds)
    state.SkipWithError("a 17 MB drives file took 2 s or more of processor time to read");
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
  state.SetComplexityN(state.range(0));
  state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_ReadDrivesFile)
    ->RangeMultiplier(10)
    ->Range(10000, kSeventeenMegabytes)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The strict parsing alone (the document, no drive records), for comparison.
void BM_ParseDrivesText(benchmark::State& state) {
  const std::string text = DrivesText(state.range(0));
  const auto parse = [&] {
    return json_check::ParseStrictJson(
        text, [](const std::string&, const std::string&) { throw std::runtime_error("duplicate"); },
        [](const std::string&) { throw std::runtime_error("too deep"); });
  };
  benchmark::DoNotOptimize(parse()->size());  // untimed, as below
  for (auto _ : state) {
    const json_check::StrictDocument document = parse();
    benchmark::DoNotOptimize(document->size());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseDrivesText)->Arg(kSeventeenMegabytes)->Unit(benchmark::kMillisecond);

void BM_ReadScript(benchmark::State& state) {
  const std::string text = ScriptText(state.range(0));
  benchmark::DoNotOptimize(sim::ParseScript(text, "bench").steps.size());
  for (auto _ : state) {
    const sim::ScenarioScript script = sim::ParseScript(text, "bench");
    benchmark::DoNotOptimize(script.steps.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
  state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_ReadScript)->Arg(kSeventeenMegabytes)->Unit(benchmark::kMillisecond);

// Nesting 100,000 levels deep once took the readers minutes and gigabytes, or
// ended the program; now each refuses it.
void BM_RefuseDeepNesting(benchmark::State& state) {
  const std::int64_t depth = state.range(0);
  const std::string drives = DeepText("drives", depth);
  const std::string script = DeepText("actions", depth);
  const std::string description = DeepText("images", depth);
  for (auto _ : state) {
    int refused = 0;
    try {
      sim::ParseDrivesJson(drives, "bench");
    } catch (const sim::DrivesFileError&) {
      ++refused;
    }
    try {
      sim::ParseScript(script, "bench");
    } catch (const sim::ScriptError&) {
      ++refused;
    }
    try {
      pack::ParseDescription(description, "bench", ".");
    } catch (const pack::PackError&) {
      ++refused;
    }
    if (refused != 3) state.SkipWithError("a deep document was not refused");
  }
  state.SetBytesProcessed(state.iterations() * 3 * static_cast<std::int64_t>(drives.size()));
}
BENCHMARK(BM_RefuseDeepNesting)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace tarvo::bench

// Freed memory stays with the process, so that each timed reading reuses what
// the untimed one before it touched, as in any long-running process. Else
// every reading of the 17 MB file would take some 170,000 fresh pages from
// the system, whose cost depends on the machine (about 2 s on a loaded
// virtual machine, a tenth of that on an idle one) and not on the reader.
int main(int argc, char** argv) {
#ifdef __GLIBC__
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
#endif
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
