// A user for the desktop tests: plays the user as another actor (the script)
// says, and first takes a picture of every dialog as it appears and of the
// main window at the moments a test names, checking each form's window
// against its design (LayoutCheck). The pictures are written as PNG files.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "toolkit/Form.h"
#include "toolkit/FormResource.h"
#include "toolkit/UserActor.h"
#include "toolkit/desktop/FltkBackend.h"
#include "toolkit/desktop/WindowCapture.h"

namespace tarvo::test {

struct Shot {
  std::string name;  // also the file's name, without ".png"
  toolkit::desktop::RgbImage image;
  std::vector<std::string> layoutDifferences;
  // The places of the controls in the window, and their texts, at the moment.
  std::map<std::string, toolkit::Rect> bounds;
  std::map<std::string, std::string> texts;
  std::vector<std::string> buttons;  // a message dialog's button captions
};

class Photographer : public toolkit::UserActor {
 public:
  // Pictures go to `folder` (none: not written) as prefix + "-" + name + ".png".
  Photographer(toolkit::desktop::FltkBackend& backend, std::string folder, std::string prefix);

  void Follow(toolkit::UserActor* user) { user_ = user; }
  // The design a form of this class is checked against.
  void AddDesign(const toolkit::FormResource& design, std::set<std::string> placedByProgram = {});
  // One picture of the main window, at the first turn of the user for which
  // `when` holds.
  void ShootMainWindow(std::string name, std::function<bool(const toolkit::Form&, bool busy)> when);

  std::optional<std::string> Answer(const toolkit::Prompt& prompt) override;
  std::optional<toolkit::UserAction> NextAction(const toolkit::Moment& moment) override;
  std::string Expectation() const override;

  const std::vector<Shot>& Shots() const { return shots_; }
  // The picture of that name; fails the test and returns none when missing.
  const Shot* Find(const std::string& name) const;

 private:
  void Take(std::string name, const toolkit::Form* form);

  toolkit::desktop::FltkBackend& backend_;
  std::string folder_;
  std::string prefix_;
  toolkit::UserActor* user_ = nullptr;
  struct Design {
    const toolkit::FormResource* resource;
    std::set<std::string> placedByProgram;
  };
  std::map<std::string, Design> designs_;
  struct Pending {
    std::string name;
    std::function<bool(const toolkit::Form&, bool)> when;
  };
  std::vector<Pending> pending_;
  std::map<std::string, int> dialogCount_;
  std::vector<Shot> shots_;
};

}  // namespace tarvo::test
