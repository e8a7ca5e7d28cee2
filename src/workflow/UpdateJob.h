// One job of an update: a drive to write and the job device that writes it.
#pragma once

#include <cstdint>

namespace tarvo {

class AtapiDevice;

struct UpdateJob {
  // The job's own drive-access object: an element of the main window's
  // `devices`, which owns it.
  AtapiDevice* device = nullptr;
  // The drive's index in the master device's table, which the job device was
  // told to open, and whether it could.
  int drive = -1;
  bool opened = false;
  // The image the drive gets (0-based) and the revision the drive reported
  // before the update: what it must no longer report once it runs the image.
  int image = 0;
  char revisionBefore[5] = {};

  // The command line's account of the job: its entry in the report, its
  // progress line (-1: none) and what that line has shown, when it began and when its download
  // ended, and whether its worker started, its download ended well and its drive came back with the
  // new revision.
  int report = -1;
  int progressLine = -1;
  // The download's short steps whose progress line has been written, and
  // whether the end of its block pass has been (bits of DownloadPhase).
  std::uint8_t stepsShown = 0;
  std::int64_t startNs = 0;
  std::int64_t downloadEndNs = 0;
  bool started = false;
  bool downloaded = false;
  bool confirmed = false;
};

}  // namespace tarvo
