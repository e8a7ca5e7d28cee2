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

#include "platform/ui/Form.h"
#include "platform/ui/FormResource.h"
#include "platform/ui/UserActor.h"
#include "platform/ui/fltk/FltkBackend.h"
#include "platform/ui/fltk/WindowCapture.h"

namespace tarvo::test {

struct Shot {
  std::string name;  // also the file's name, without ".png"
  platform::ui::fltk::RgbImage image;
  std::vector<std::string> layoutDifferences;
  // The places of the controls in the window, and their texts, at the moment.
  std::map<std::string, platform::ui::Rect> bounds;
  std::map<std::string, std::string> texts;
  std::vector<std::string> buttons;  // a message dialog's button captions
};

class Photographer : public platform::ui::UserActor {
 public:
  // Pictures go to `folder` (none: not written) as prefix + "-" + name + ".png".
  Photographer(platform::ui::fltk::FltkBackend& backend, std::string folder, std::string prefix);

  void Follow(platform::ui::UserActor* user) { user_ = user; }
  // The design a form of this class is checked against.
  void AddDesign(const platform::ui::FormResource& design,
                 std::set<std::string> placedByProgram = {});
  // One picture of the main window, at the first turn of the user for which
  // `when` holds.
  void ShootMainWindow(std::string name,
                       std::function<bool(const platform::ui::Form&, bool busy)> when);

  std::optional<std::string> Answer(const platform::ui::Prompt& prompt) override;
  std::optional<platform::ui::UserAction> NextAction(const platform::ui::Moment& moment) override;
  std::string Expectation() const override;

  const std::vector<Shot>& Shots() const { return shots_; }
  // The picture of that name; fails the test and returns none when missing.
  const Shot* Find(const std::string& name) const;

 private:
  void Take(std::string name, const platform::ui::Form* form);

  platform::ui::fltk::FltkBackend& backend_;
  std::string folder_;
  std::string prefix_;
  platform::ui::UserActor* user_ = nullptr;
  struct Design {
    const platform::ui::FormResource* resource;
    std::set<std::string> placedByProgram;
  };
  std::map<std::string, Design> designs_;
  struct Pending {
    std::string name;
    std::function<bool(const platform::ui::Form&, bool)> when;
  };
  std::vector<Pending> pending_;
  std::map<std::string, int> dialogCount_;
  std::vector<Shot> shots_;
};

}  // namespace tarvo::test
