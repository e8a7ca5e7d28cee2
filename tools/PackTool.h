// The packaging tool's commands, callable in-process:
//   write PROGRAM PACKAGE.json OUTPUT   program copy with its block filled in
//   write --block PACKAGE.json OUTPUT   the bare block (for fixtures)
//   inspect PROGRAM [--json]            the package as the program reads it
//   extract PROGRAM N OUTPUT            image N as the program restores it
//   --version, [COMMAND] --help
// PROGRAM may also be a bare block file; "--opt=value" reads as "--opt value".
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tarvo::pack {

// `args` without the program name. Returns the exit status: 0 done, 1 refused
// or failed (one line on `err`, no output file), 2 wrong usage.
int RunPackTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tarvo::pack
