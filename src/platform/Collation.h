// Locale-aware, case-sensitive text comparison (revision, vendor, product).
#pragma once

namespace tarvo::platform {

// Takes the collation order from the user's environment (LC_ALL, LC_COLLATE,
// LANG). Called once at program start; tests pin their own locale instead.
void UseEnvironmentCollation();

// Less than 0, 0 or greater than 0, like the platform's comparison.
int CompareText(const char* a, const char* b);

}  // namespace tarvo::platform
