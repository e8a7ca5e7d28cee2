// The parts the program's JSON documents share (`tarvo --list --json`,
// `tarvo --update --json`), written once so that the same thing always has
// the same key: the format's version, the program, the package, a drive's
// SCSI address. Documented in the manual page; never rename a key.
#pragma once

#include "platform/JsonWriter.h"
#include "workflow/DriveListing.h"

namespace tarvo {

// "program": {"name": "tarvo", "version": ...}, as a key and its value.
void WriteProgram(platform::JsonWriter& w);
// The package object (title, model, date, tool_version, usable, problem,
// flash_profiles, settings, images).
void WritePackage(platform::JsonWriter& w, const ListedPackage& package);
// {"adapter": .., "path": .., "target": .., "lun": ..}
void WriteScsiAddress(platform::JsonWriter& w, int adapter, int path, int target, int lun);

}  // namespace tarvo
