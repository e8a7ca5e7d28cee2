// A refusal of the packaging tool: one line that names the problem.
#pragma once

#include <stdexcept>
#include <string>

namespace tarvo::pack {

class PackError : public std::runtime_error {
 public:
  explicit PackError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace tarvo::pack
