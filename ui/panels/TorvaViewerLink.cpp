/*
 * Keeps the default link's state in its fields and appends one line per call to the log, so a test
 * can check both the resulting state and the order of calls. No real manipulator is driven here.
 */
#include "ui/panels/TorvaViewerLink.h"

#include <cstdio>

namespace {

// Puts a space before each number, so "mode" with 1 logs as "mode 1". %g drops trailing zeros and
// keeps six significant digits.
std::string args(std::initializer_list<double> values) {
  std::string text;
  for (double v : values) {
    char buffer[32];
    snprintf(buffer, sizeof buffer, " %g", v);
    text += buffer;
  }
  return text;
}

}  // namespace

void TorvaViewerLink::SetManipulatorMode(int m) {
  mode = m;
  log.push_back("mode" + args({double(m)}));
}

void TorvaViewerLink::SetManipulatorTool(int t) {
  // Values above kScale collapse to kNoTool: 9 is stored, and logged, as 7.
  tool = t > kScale ? kNoTool : t;
  log.push_back("tool" + args({double(tool)}));
}

void TorvaViewerLink::SetProfileManipMode(int m) {
  profileMode = m;
  // The active manipulator is derived from the mode: 1 selects the profile manipulator, 4 the
  // profile camera, and -1 or 6 none.
  activeManip = m >= 0 && m <= 2 ? kProfileManip : m >= 3 && m <= 5 ? kProfileCameraManip : kNoManip;
  log.push_back("profile mode" + args({double(m)}));
}

void TorvaViewerLink::MouseDown(int manip, double x, double y, int shift, int control, int command, int option) {
  log.push_back("down" + args({double(manip), x, y, double(shift), double(control), double(command), double(option)}));
}

// The answer is whatever the test put in rectangleAnswer, which lets it imitate a selection
// rectangle drag.
int TorvaViewerLink::MouseMove(int manip, double x, double y, int shift, int control, int command, int option) {
  log.push_back("move" + args({double(manip), x, y, double(shift), double(control), double(command), double(option)}));
  return rectangleAnswer;
}

void TorvaViewerLink::MouseUp(int manip, bool option, bool command) {
  log.push_back("up" + args({double(manip), double(option), double(command)}));
}

void TorvaViewerLink::Nudge(int direction, int shift, int control, int command, int option) {
  log.push_back("nudge" + args({double(direction), double(shift), double(control), double(command), double(option)}));
}

void TorvaViewerLink::PostMouseElementID(int* element, int* kind) const {
  *element = postElement;
  *kind = postKind;
}

void TorvaViewerLink::SetCurrentChip(int c) {
  chip = c;
  log.push_back("chip" + args({double(c)}));
}

void TorvaViewerLink::SetProfileDisplayFlags(int flags) {
  profileFlags = flags;
  log.push_back("display flags" + args({double(flags)}));
}
