// Transcript events for what a window shows, one JSON line each:
//   {"ev":"control","form":F,"name":N,"text":..,"color":..,"visible":..,"enabled":..,
//    "left":..,"top":..,"width":..,"height":..}    labels, buttons, group boxes
//   {"ev":"control","form":F,"name":N,"position":..,"min":..,"max":..,"visible":..,...}
//                                                  progress bars
//   {"ev":"control","form":F,"name":N,"visible":..,"enabled":..,"left":..,...}
//                                                  lists, frames, pictures
//   {"ev":"list","lines":[..],"selected":i,"form":F,"name":N}   a list's lines
//   {"ev":"window","form":F,"caption":..,"visible":..,"left":..,...}
// Timers show nothing and have no event.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Trace.h"

namespace tarvo::toolkit {

class Component;
class ComboBox;
class Form;

std::optional<platform::TraceLine> ControlEvent(const Component& c);
platform::TraceLine ListEvent(const ComboBox& list);
platform::TraceLine WindowEvent(const Form& form);

// A JSON array of strings.
std::string JsonStrings(const std::vector<std::string>& items);

}  // namespace tarvo::toolkit
