#include "package/ConstraintCheck.h"

#include <cstring>

#include "package/ConstraintRule.h"
#include "platform/Collation.h"

namespace tarvo {

namespace {

struct DriveTexts {
  char revision[5];
  char vendor[9];
  char product[17];
};

// The two orders every comparison is made in.
enum class Order { kLocale, kPlain };

int Compare(Order order, const char* a, const char* b) {
  if (order == Order::kLocale) return platform::CompareText(a, b);
  const int r = std::strcmp(a, b);  // compares as unsigned char
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

bool ModelAccepted(Order order, const ConstraintRuleTexts& rule, const DriveTexts& drive) {
  if (rule.vendor[0] != '\0' && Compare(order, drive.vendor, rule.vendor) != 0) return false;
  if (rule.product[0] != '\0' && Compare(order, drive.product, rule.product) != 0) return false;
  return true;
}

bool RevisionAccepted(Order order, const ConstraintRuleTexts& rule, const DriveTexts& drive) {
  if (rule.revisionLow[0] != '\0' && Compare(order, drive.revision, rule.revisionLow) < 0)
    return false;
  if (rule.revisionHigh[0] != '\0' && Compare(order, drive.revision, rule.revisionHigh) > 0)
    return false;
  return true;
}

// `modelSeen` becomes true when some rule's vendor and product accept the
// drive, whatever its revision.
bool GroupAccepts(Order order, const PackageBlock& block, int group, const DriveTexts& drive,
                  bool* modelSeen) {
  for (int k = 1; k <= kRulesPerGroup; ++k) {
    const ConstraintRuleTexts rule = ReadConstraintRule(block, group, k);
    // Only a placeholder in rule 1 opens the group to every drive; later
    // placeholders fall through to the rule test, which their "#" vendor fails.
    if (k == 1 && IsPlaceholderRule(rule)) return true;
    if (!ModelAccepted(order, rule, drive)) continue;
    *modelSeen = true;
    if (RevisionAccepted(order, rule, drive)) return true;
  }
  return false;
}

// The 0-based index of the first group that accepts the drive, or -1.
int FirstAcceptingGroup(Order order, const PackageBlock& block, int groups, const DriveTexts& drive,
                        bool* modelSeen) {
  for (int g = 1; g <= groups; ++g)
    if (GroupAccepts(order, block, g, drive, modelSeen)) return g - 1;
  return -1;
}

}  // namespace

ConstraintVerdict JudgeDrive(const PackageBlock& block, const PackageSettings& settings,
                             const DriveRecord& record) {
  ConstraintVerdict v;
  // Empty texts would pass every rule that leaves a field empty, and a
  // catch-all group: a drive must have said what it is.
  if (!IdentityRead(record)) {
    v.refusal = ConstraintRefusal::kNotIdentified;
    return v;
  }
  DriveTexts drive;
  TakeFieldText(drive.revision, record.revision, sizeof record.revision, 4);
  TakeFieldText(drive.vendor, record.vendor, sizeof record.vendor, 8);
  TakeFieldText(drive.product, record.product, sizeof record.product, 16);

  const int groups = settings.HOW_MANY_BIN < kMaxImages ? settings.HOW_MANY_BIN : kMaxImages;
  bool modelSeen = false;
  const int byLocale = FirstAcceptingGroup(Order::kLocale, block, groups, drive, &modelSeen);
  modelSeen = false;
  const int byPlain = FirstAcceptingGroup(Order::kPlain, block, groups, drive, &modelSeen);
  if (byLocale != byPlain) {
    v.refusal = ConstraintRefusal::kCollationDisagrees;
    return v;
  }
  if (byPlain < 0) {
    v.refusal = modelSeen ? ConstraintRefusal::kRevisionOutside : ConstraintRefusal::kAnotherModel;
    return v;
  }
  v.matched = true;
  v.imageIndex = static_cast<std::uint16_t>(byPlain);
  char newRevision[5];
  const std::string_view newFw = block.NewFw(byPlain + 1);
  TakeFieldText(newRevision, newFw.data(), newFw.size(), 4);
  // The question whether to write a drive again is asked when either order
  // says it already carries the new revision.
  const bool current = Compare(Order::kLocale, drive.revision, newRevision) >= 0 ||
                       Compare(Order::kPlain, drive.revision, newRevision) >= 0;
  v.alreadyCurrent = current && settings.N2OMESSAGE == 1;
  return v;
}

void CheckFirmwareConstraints(const PackageBlock& block, const PackageSettings& settings,
                              DriveRecord* records, int count) {
  for (int j = 0; j < count; ++j) {
    DriveRecord& record = records[j];
    record.matched = 0;
    if (record.present != 1) continue;
    const ConstraintVerdict v = JudgeDrive(block, settings, record);
    if (!v.matched) continue;
    record.matched = 1;
    record.imageIndex = v.imageIndex;
    record.alreadyCurrent = v.alreadyCurrent ? 1 : 0;
  }
}

}  // namespace tarvo
