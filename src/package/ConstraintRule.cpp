/*
 * Turns one rule's fixed-width byte fields into terminated texts the constraint check compares,
 * and recognises slots that hold no rule.
 */
#include "package/ConstraintRule.h"

#include <algorithm>
#include <cstring>

namespace tarvo {

void TakeFieldText(char* out, const void* field, std::size_t width, std::size_t used) {
  const char* text = static_cast<const char*>(field);
  // The smaller of width and used bounds the copy: the vendor field, width 12 and used 8, yields
  // at most 8 characters plus the NUL.
  const std::size_t limit = std::min(width, used);
  std::size_t n = 0;
  while (n < limit && text[n] != '\0') {
    out[n] = text[n];
    ++n;
  }
  out[n] = '\0';
}

ConstraintRuleTexts ReadConstraintRule(const PackageBlock& block, int group, int rule) {
  const std::uint8_t* r = block.Rule(group, rule);
  ConstraintRuleTexts t;
  TakeFieldText(t.revisionLow, r + kRuleRevisionLow.offset, kRuleRevisionLow.width,
                kRuleRevisionLow.used);
  TakeFieldText(t.revisionHigh, r + kRuleRevisionHigh.offset, kRuleRevisionHigh.width,
                kRuleRevisionHigh.used);
  TakeFieldText(t.vendor, r + kRuleVendor.offset, kRuleVendor.width, kRuleVendor.used);
  TakeFieldText(t.product, r + kRuleProduct.offset, kRuleProduct.width, kRuleProduct.used);
  return t;
}

bool IsPlaceholderRule(const ConstraintRuleTexts& rule) {
  // Only the low revision must match all four characters; the other fields need just a leading
  // "#".
  return std::strncmp(rule.revisionLow, "#FLS", 4) == 0 && rule.vendor[0] == '#' &&
         rule.revisionHigh[0] == '#' && rule.product[0] == '#';
}

}  // namespace tarvo
