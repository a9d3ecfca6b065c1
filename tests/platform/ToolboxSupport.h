#pragma once
// What the Toolbox tests share: a fresh headless screen per test, windows
// made in one line, and events written down as short words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/quickdraw/QuickDraw.h"
#include "platform/toolbox/HeadlessScreen.h"
#include "platform/memory/MemoryManager.h"
#include "platform/toolbox/Toolbox.h"
#include "platform/toolbox/WindowServer.h"

WindowRef makeWindow(const char* title, int left, int top, int right, int bottom, int16_t procID = documentProc,
                     bool visible = true, WindowRef behind = kFirstWindowOfClass, bool goAway = true);
std::string titleOf(WindowRef w);
// "update A", "activate A", "deactivate B", "mouseDown 10,20", "keyDown a", "null"...
std::string describe(const EventRecord& ev);
std::vector<std::string> windowTitles(const std::vector<WindowRef>& windows);

class ToolboxTest : public ::testing::Test {
 protected:
  platform::HeadlessScreen screen{320, 240};

  // Runs the queued input; update events are answered with BeginUpdate
  // and EndUpdate; every event but null ones is written down.
  std::vector<std::string> run();
};
