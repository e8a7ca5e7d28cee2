// The power an update from the command line accepts: every kind of power,
// with and without --allow-battery, and the line that says why not.
#include <gtest/gtest.h>

#include <string>

#include "workflow/PowerCheck.h"

namespace tarvo {
namespace {

using platform::PowerSource;
using platform::PowerStatus;

// One power state, whether --allow-battery was given, and the exact refusal line expected.
struct Case {
  PowerStatus power;
  bool allowBattery;
  const char* refusal;  // null: accepted
};

TEST(PowerCheck, RefusesABatteryTooLowOrAMainsStateUnknown) {
  // The rows fix the rules. On battery, 25 % passes and 24 % is refused. A charge of -1 cannot be
  // read: on the mains it is still accepted, but on battery it is refused. An unknown source is
  // refused even at 90 %. With --allow-battery every battery and unknown state listed is accepted.
  const Case kCases[] = {
      {{PowerSource::kNoBattery, -1}, false, nullptr},
      {{PowerSource::kMains, 3}, false, nullptr},
      {{PowerSource::kMains, -1}, false, nullptr},
      {{PowerSource::kBattery, 100}, false, nullptr},
      {{PowerSource::kBattery, 25}, false, nullptr},
      {{PowerSource::kBattery, 24},
       false,
       "Not updating: the computer runs on battery with 24 % left (an update needs 25 % or the "
       "mains); nothing has been written. Connect it to the mains, or use --allow-battery."},
      {{PowerSource::kBattery, 0},
       false,
       "Not updating: the computer runs on battery with 0 % left (an update needs 25 % or the "
       "mains); nothing has been written. Connect it to the mains, or use --allow-battery."},
      {{PowerSource::kBattery, -1},
       false,
       "Not updating: the computer runs on battery and its charge cannot be read; nothing has "
       "been written. Connect it to the mains, or use --allow-battery."},
      {{PowerSource::kUnknown, 90},
       false,
       "Not updating: whether the computer runs on the mains cannot be told; nothing has been "
       "written. Make sure it is connected to the mains and use --allow-battery."},
      {{PowerSource::kBattery, 24}, true, nullptr},
      {{PowerSource::kBattery, -1}, true, nullptr},
      {{PowerSource::kUnknown, -1}, true, nullptr},
  };
  for (const Case& c : kCases) {
    // The trace names each failing row, for example the battery source's name followed by "24
    // allowed".
    SCOPED_TRACE(std::string(platform::PowerSourceName(c.power.source)) + " " +
                 std::to_string(c.power.batteryPercent) + (c.allowBattery ? " allowed" : ""));
    // An empty optional means the update may go ahead; otherwise it holds the message to print.
    const std::optional<std::string> refusal = PowerRefusal(c.power, c.allowBattery);
    if (!c.refusal) {
      EXPECT_EQ(refusal, std::nullopt);
    } else {
      EXPECT_EQ(refusal, c.refusal);
      // The refusal must fit on a single line of output.
      EXPECT_EQ(refusal->find('\n'), std::string::npos) << "one line";
    }
  }
}

}  // namespace
}  // namespace tarvo
