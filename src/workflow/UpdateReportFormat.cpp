/*
 * Renders an UpdateReport for the command line, either as an aligned text table or as one JSON
 * document. Both walk report.drives in order. The table builds every row first, so that each of
 * its first four columns can be padded to its widest cell. The JSON output writes one object per
 * drive, with null where the drive has no address, image or sense. OutcomeText supplies the
 * table's wording, and OutcomeName the fixed outcome names the JSON uses.
 */
#include "workflow/UpdateReportFormat.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/JsonWriter.h"
#include "records/DriveRecordText.h"
#include "workflow/MachineOutput.h"
#include "workflow/ProgramVersion.h"

namespace tarvo {

namespace {

std::string SenseText(const DriveReport& d) {
  char text[32];
  // The key is printed in one hex digit, ASC and ASCQ in two: key 3, ASC 0x0C and ASCQ 0 give
  // "sense 3/0C/00".
  std::snprintf(text, sizeof text, "sense %X/%02X/%02X", d.senseKey, d.asc, d.ascq);
  return text;
}

std::string OutcomeText(const DriveReport& d) {
  switch (d.outcome) {
    case DriveOutcome::kUpdated:
      return "updated";
    case DriveOutcome::kFailed: {
      std::string text = "failed";
      if (!d.step.empty()) text += " at " + d.step;
      if (d.hasSense) text += " (" + SenseText(d) + ")";
      // Only a failure at the disc and tray check adds its reason; at other steps the step and
      // sense stand alone.
      if (!d.step.empty() && d.step == "disc and tray check") text += ": " + d.reason;
      return text;
    }
    case DriveOutcome::kNotConfirmed:
      return "not confirmed: " + d.reason;
    case DriveOutcome::kSkipped:
      return "skipped: " + d.reason;
    case DriveOutcome::kRefused:
      return "refused: " + d.reason;
  }
  // Every enumerator returns above, so this is reached only for a value outside the five.
  return "";
}

std::string Seconds(std::int64_t ms) {
  char text[32];
  // Tenths are truncated, not rounded: 1234 ms gives "1.2 s", and 1999 ms gives "1.9 s".
  std::snprintf(text, sizeof text, "%lld.%01lld s", static_cast<long long>(ms / 1000),
                static_cast<long long>(ms % 1000 / 100));
  return text;
}

}  // namespace

const char* OutcomeName(DriveOutcome outcome) {
  switch (outcome) {
    case DriveOutcome::kUpdated:
      return "updated";
    case DriveOutcome::kFailed:
      return "failed";
    case DriveOutcome::kNotConfirmed:
      return "not-confirmed";
    case DriveOutcome::kSkipped:
      return "skipped";
    case DriveOutcome::kRefused:
      return "refused";
  }
  return "";
}

std::string FormatUpdateReportText(const UpdateReport& report) {
  if (report.drives.empty()) return "";
  struct Row {
    std::string cells[5];
  };
  std::vector<Row> rows;
  rows.push_back({{"DEVICE", "MODEL", "REVISION", "OUTCOME", "TIME"}});
  for (const DriveReport& d : report.drives) {
    Row row;
    // A drive without a device name shows its SCSI address, e.g. "1:0:0:0".
    row.cells[0] = d.device.empty()
                       ? std::to_string(d.adapter) + ":" + std::to_string(d.path) + ":" +
                             std::to_string(d.target) + ":" + std::to_string(d.lun)
                       : d.device;
    // Appended piece by piece: GCC 12 at -O3 warns falsely that " " + a
    // temporary string copies overlapping memory (-Wrestrict).
    row.cells[1] = WithoutPadding(d.vendor);
    if (!d.product.empty()) {
      row.cells[1] += ' ';
      row.cells[1] += WithoutPadding(d.product);
    }
    // A drive the run did not try to write shows its revision and no time.
    const bool tried = d.outcome != DriveOutcome::kSkipped && d.outcome != DriveOutcome::kRefused;
    // A named drive that was not found (index -1) leaves this cell empty. A drive the run tried
    // shows its revision before and after, e.g. "B100 -> B1ZZ", or "B100 -> -" when nothing was
    // read back.
    if (d.index >= 0) {
      row.cells[2] = WithoutPadding(d.revisionBefore);
      if (tried) {
        row.cells[2] += " -> ";
        row.cells[2] +=
            d.revisionAfter.empty() ? std::string("-") : WithoutPadding(d.revisionAfter);
      }
    }
    row.cells[3] = OutcomeText(d);
    row.cells[4] = tried ? Seconds(d.milliseconds) : "";
    rows.push_back(row);
  }
  // Only four columns are measured; the time column comes last and gets no padding.
  std::size_t width[4] = {};
  for (const Row& row : rows)
    for (int c = 0; c < 4; ++c) width[c] = std::max(width[c], row.cells[c].size());
  std::string out;
  for (const Row& row : rows) {
    std::string line;
    for (int c = 0; c < 5; ++c) {
      line += row.cells[c];
      // Columns are separated by at least two blanks. With a column width of 8, the cell "DEVICE"
      // gets 8 - 6 + 2 = 4 blanks.
      if (c < 4) line.append(width[c] - row.cells[c].size() + 2, ' ');
    }
    // Rows whose last cells are empty, such as a skipped drive's time, would otherwise end in the
    // padding blanks.
    out += WithoutPadding(line) + "\n";
  }
  if (report.restartRequired) {
    out += report.restartRequested ? "The machine is restarting, as the package asks.\n"
                                   : "Restart the machine to complete the update.\n";
  }
  return out;
}

std::string FormatUpdateReportJson(const UpdateReport& report, const UpdateReportContext& context) {
  platform::JsonWriter w;
  w.BeginObject();
  w.Field("format_version", platform::kJsonFormatVersion);
  WriteProgram(w);
  w.Key("package");
  if (context.package) {
    WritePackage(w, *context.package);
  } else {
    w.Null();
  }
  w.Key("drives").BeginArray();
  for (const DriveReport& d : report.drives) {
    w.BeginObject();
    w.Key("device").StringOrNull(d.device);
    w.Key("scsi_address");
    // A drive that was not found has no address, so null is written rather than four zeros.
    if (d.index >= 0) {
      WriteScsiAddress(w, d.adapter, d.path, d.target, d.lun);
    } else {
      w.Null();
    }
    w.Key("vendor").StringOrNull(d.vendor);
    w.Key("product").StringOrNull(d.product);
    w.Key("revision").StringOrNull(d.revisionBefore);
    w.Key("revision_after").StringOrNull(d.revisionAfter);
    w.Key("image");
    // Image 0 marks a drive the package does not update, and is written as null.
    if (d.image > 0) {
      w.Int(d.image);
    } else {
      w.Null();
    }
    w.Key("new_revision").StringOrNull(d.newRevision);
    w.Key("image_sha256").StringOrNull(d.imageSha256);
    w.Key("download_path").StringOrNull(d.downloadPath);
    w.Field("outcome", OutcomeName(d.outcome));
    w.Key("step").StringOrNull(d.step);
    w.Key("sense");
    if (d.hasSense) {
      w.BeginObject()
          .Field("key", static_cast<int>(d.senseKey))
          .Field("asc", static_cast<int>(d.asc))
          .Field("ascq", static_cast<int>(d.ascq))
          .EndObject();
    } else {
      w.Null();
    }
    w.Key("reason").StringOrNull(d.reason);
    w.Key("seconds").Milli(d.milliseconds);
    w.EndObject();
  }
  w.EndArray();
  w.Field("restart_required", report.restartRequired);
  w.Field("restart_requested", report.restartRequested);
  w.Key("access_denied").StringOrNull(context.accessDenied);
  w.Field("status", context.status);
  w.EndObject();
  return w.Take();
}

}  // namespace tarvo
