// The root of everything that can send an event or own a form.
#pragma once

#include <functional>

namespace tarvo::toolkit {

class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;
};

// An event handler; the sender is the object that raised the event, or none
// when the program calls the handler itself.
using Handler = std::function<void(Object* sender)>;

}  // namespace tarvo::toolkit
