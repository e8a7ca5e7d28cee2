/*
 * Runs the packaging tool on the arguments after the program name and returns its exit status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "PackTool.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return tarvo::pack::RunPackTool(args, std::cout, std::cerr);
}
