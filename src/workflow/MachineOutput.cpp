/*
 * Writes the JSON parts that both the listing and the update output share, so the keys match in
 * both.
 */
#include "workflow/MachineOutput.h"

#include "workflow/ProgramVersion.h"

namespace tarvo {

void WriteProgram(platform::JsonWriter& w) {
  // This writes a key and its object, so the caller must already be inside an object.
  w.Key("program")
      .BeginObject()
      .Field("name", "tarvo")
      .Field("version", kProgramVersion)
      .EndObject();
}

void WritePackage(platform::JsonWriter& w, const ListedPackage& p) {
  w.BeginObject();
  w.Field("title", p.title);
  w.Field("model", p.model);
  w.Field("date", p.date);
  w.Field("tool_version", p.toolVersion);
  w.Field("usable", p.usable);
  w.Key("problem").StringOrNull(p.problem);
  w.Field("flash_profiles", p.flashProfiles);
  w.Key("settings").BeginObject();
  // Settings are written in the order the vector holds them.
  for (const auto& [name, value] : p.settings) w.Field(name, value);
  w.EndObject();
  w.Key("images").BeginArray();
  for (const ListedImage& i : p.images) {
    w.BeginObject();
    w.Field("number", i.number);
    w.Field("new_revision", i.newRevision);
    // The size is widened to 64 bits before it is passed to the writer.
    w.Field("size", static_cast<std::int64_t>(i.size));
    w.Key("sha256").StringOrNull(i.sha256);
    w.Field("digest", i.digest);
    w.EndObject();
  }
  w.EndArray();
  w.EndObject();
}

void WriteScsiAddress(platform::JsonWriter& w, int adapter, int path, int target, int lun) {
  w.BeginObject()
      .Field("adapter", adapter)
      .Field("path", path)
      .Field("target", target)
      .Field("lun", lun)
      .EndObject();
}

}  // namespace tarvo
