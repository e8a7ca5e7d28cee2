// Entry point. For now it reads the package carried in this program file,
// checks it and restores its images; the start-up sequence grows from here.
#include <cstdio>

#include "package/EmbeddedPackageBlock.h"
#include "package/PackageCheck.h"
#include "package/PackageSettings.h"
#include "package/RestoreImages.h"
#include "platform/Collation.h"

int main() {
  tarvo::platform::UseEnvironmentCollation();
  tarvo::PackageBlock block = tarvo::EmbeddedPackageBlock();
  const tarvo::PackageSettings settings = tarvo::ReadSettings(block);
  const tarvo::PackageCheckResult check = tarvo::CheckPackage(block, settings);
  if (!check.Ok()) {
    std::fprintf(stderr, "Unusable update package: %s\n",
                 tarvo::DescribePackageProblem(check).c_str());
    return 1;
  }
  tarvo::RestoreImages(block, settings);
  if (settings.HOW_MANY_BIN == 0) {
    std::fprintf(stderr, "No F/W in executable !\n");
    return 1;
  }
  return 0;
}
