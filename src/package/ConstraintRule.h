// One rule of the constraint table, as the constraint check takes it: each
// field up to its first NUL and at most its used number of characters.
#pragma once

#include "package/PackageBlock.h"

namespace tarvo {

struct ConstraintRuleTexts {
  char revisionLow[5];
  char revisionHigh[5];
  char vendor[9];
  char product[17];
};

// Rule `rule` (1 to 8) of group `group` (1 to 4).
ConstraintRuleTexts ReadConstraintRule(const PackageBlock& block, int group, int rule);

// A slot that holds no rule: "#FLS" leading the low revision and "#" leading
// the other three fields.
bool IsPlaceholderRule(const ConstraintRuleTexts& rule);

// Copies at most `used` characters of `field` (never past `width` bytes or
// the first NUL) into `out` and terminates it; `out` has room for used + 1.
void TakeFieldText(char* out, const void* field, std::size_t width, std::size_t used);

}  // namespace tarvo
