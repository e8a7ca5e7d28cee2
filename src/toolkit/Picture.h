// A picture carried inside the program: a name and its XPM text. Pictures are
// embedded at build time from the repository's assets folder.
#pragma once

#include <string_view>

namespace tarvo::toolkit {

struct Picture {
  std::string_view name;
  std::string_view xpm;

  bool Empty() const { return xpm.empty(); }
};

}  // namespace tarvo::toolkit
