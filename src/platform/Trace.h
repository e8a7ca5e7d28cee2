// Observable events of a run, one JSON object per event: the commands the
// drives receive and what the user sees. The simulator and the scenario
// runner set a sink in their context (Context.h); without one nothing is
// recorded.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tarvo::platform {

using TraceSink = std::function<void(const std::string& line)>;

// The sink of the context in force.
bool TraceEnabled();
void Trace(const std::string& line);

// Builds one JSON object, field by field, in the order given. The event name
// and the clock reading come first: {"t":12.3,"ev":"name",...}
class TraceLine {
 public:
  explicit TraceLine(std::string_view ev);
  TraceLine& Str(std::string_view key, std::string_view value);
  TraceLine& Int(std::string_view key, std::int64_t value);
  TraceLine& Num(std::string_view key, double value);
  TraceLine& Bool(std::string_view key, bool value);
  // A value that is already JSON text (an array or object).
  TraceLine& Raw(std::string_view key, std::string_view json);
  std::string Text() const { return text_ + "}"; }
  void Emit() const { Trace(Text()); }

  static std::string Quote(std::string_view s);

 private:
  void Key(std::string_view key);
  std::string text_;
};

}  // namespace tarvo::platform
