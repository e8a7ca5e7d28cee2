/*
 * Passes quoting on to the platform JSON writer, so every quoted string is escaped the same way.
 */
#include "workflow/JsonText.h"

#include "platform/JsonWriter.h"

namespace tarvo {

std::string JsonString(std::string_view text) {
  return platform::JsonWriter::Quote(text);
}

}  // namespace tarvo
