#include "package/ConstraintCheck.h"

#include "package/ConstraintRule.h"
#include "platform/Collation.h"

namespace tarvo {

namespace {

struct DriveTexts {
  char revision[5];
  char vendor[9];
  char product[17];
};

bool Accepts(const ConstraintRuleTexts& rule, const DriveTexts& drive) {
  using platform::CompareText;
  if (rule.vendor[0] != '\0' && CompareText(drive.vendor, rule.vendor) != 0) return false;
  if (rule.product[0] != '\0' && CompareText(drive.product, rule.product) != 0) return false;
  if (rule.revisionLow[0] != '\0' && CompareText(drive.revision, rule.revisionLow) < 0) {
    return false;
  }
  if (rule.revisionHigh[0] != '\0' && CompareText(drive.revision, rule.revisionHigh) > 0) {
    return false;
  }
  return true;
}

bool GroupAccepts(const PackageBlock& block, int group, const DriveTexts& drive) {
  for (int k = 1; k <= kRulesPerGroup; ++k) {
    const ConstraintRuleTexts rule = ReadConstraintRule(block, group, k);
    // Only a placeholder in rule 1 opens the group to every drive; later
    // placeholders fall through to the rule test, which their "#" vendor fails.
    if (k == 1 && IsPlaceholderRule(rule)) return true;
    if (Accepts(rule, drive)) return true;
  }
  return false;
}

}  // namespace

void CheckFirmwareConstraints(const PackageBlock& block, const PackageSettings& settings,
                              DriveRecord* records, int count) {
  const int groups = settings.HOW_MANY_BIN < kMaxImages ? settings.HOW_MANY_BIN : kMaxImages;
  for (int j = 0; j < count; ++j) {
    DriveRecord& record = records[j];
    record.matched = 0;
    if (record.present != 1) continue;

    DriveTexts drive;
    TakeFieldText(drive.revision, record.revision, sizeof record.revision, 4);
    TakeFieldText(drive.vendor, record.vendor, sizeof record.vendor, 8);
    TakeFieldText(drive.product, record.product, sizeof record.product, 16);

    for (int g = 1; g <= groups; ++g) {
      if (!GroupAccepts(block, g, drive)) continue;
      record.matched = 1;
      record.imageIndex = static_cast<std::uint16_t>(g - 1);
      char newRevision[5];
      const std::string_view newFw = block.NewFw(g);
      TakeFieldText(newRevision, newFw.data(), newFw.size(), 4);
      record.alreadyCurrent = 0;
      if (platform::CompareText(drive.revision, newRevision) >= 0 && settings.N2OMESSAGE == 1) {
        record.alreadyCurrent = 1;
      }
      break;
    }
  }
}

}  // namespace tarvo
