/*
 * Checks how a monitor books entries, memory and file traffic to whichever task is current, and
 * how makeReport lays the totals out as text. Each test builds its own monitor, so task indexes
 * start at 0 in the order of first use. Logging calls name no task, so a task has to be set before
 * them for anything to be counted.
 */
#include "core/PerformanceMonitor.h"

#include <gtest/gtest.h>

#include "tests/core/ScratchFolder.h"

using halvoren_test::readFile;
using halvoren_test::ScratchFolder;

TEST(PerformanceMonitor, TasksAreCountedOnEntry) {
  PerformanceMonitor m;
  EXPECT_EQ(m.setTask("A"), 0);
  EXPECT_EQ(m.setTask("B"), 1);
  EXPECT_EQ(m.setTask("A"), 0);  // no new record
  EXPECT_EQ(m.taskList().count, 2);
  EXPECT_EQ(m.taskList().data[0].entries, 2);
  EXPECT_EQ(m.setTask(0), 0);  // already current: not counted again
  EXPECT_EQ(m.taskList().data[0].entries, 2);
  // An index with no task behind it also clears the current task instead of leaving A selected.
  EXPECT_EQ(m.setTask(5), -1);
  EXPECT_EQ(m.currentTask(), -1);
  // The second call has to match on the cut name; comparing all 40 characters would add a fourth
  // record.
  std::string longName(40, 'n');
  m.setTask(longName.c_str());
  m.setTask(longName.c_str());
  EXPECT_EQ(m.taskList().count, 3);  // long names are kept to 31 characters and found again
  EXPECT_EQ(std::string(m.taskList().data[2].name), std::string(31, 'n'));
}

TEST(PerformanceMonitor, PushAndPop) {
  PerformanceMonitor m;
  m.setTask("A");
  m.pushTask("B");
  EXPECT_EQ(m.currentTask(), 1);
  EXPECT_EQ(m.popTask(), 0);
  EXPECT_EQ(m.currentTask(), 0);
  // Popping back to A counts as a new entry: one from setTask, one from popTask.
  EXPECT_EQ(m.taskList().data[0].entries, 2);
  // With nothing pushed, the pop fails and A stays current.
  EXPECT_EQ(m.popTask(), -1);
  EXPECT_EQ(m.currentTask(), 0);
  m.reset();
  EXPECT_EQ(m.taskList().count, 0);
  EXPECT_EQ(m.currentTask(), -1);
}

TEST(PerformanceMonitor, LogsGoToTheCurrentTask) {
  PerformanceMonitor m;
  m.logMemoryAllocation(100);  // no task: nothing counted, nothing broken
  m.setTask("load");
  m.logMemoryAllocation(3145728);
  m.logMemoryDeallocation(1048576);
  m.logFileOpen();
  m.logFileRead(1048576);
  m.logFileRead(1048576);
  m.logFileWrite(524288);
  const TaskStatistics& t = m.taskList().data[0];
  // The peak, not the balance: releasing 1048576 afterwards does not lower it, and the 100 bytes
  // logged before any task are not in it.
  EXPECT_EQ(t.maximum, 3145728);
  EXPECT_EQ(t.opens, 1);
  EXPECT_EQ(t.reads, 2);
  EXPECT_EQ(t.readBytes, 2097152);
  EXPECT_EQ(t.writes, 1);
}

TEST(PerformanceMonitor, ReportLayout) {
  ScratchFolder dir;
  PerformanceMonitor m;
  m.setTask("load");
  m.logMemoryAllocation(3145728);
  m.logMemoryDeallocation(1048576);
  m.logFileOpen();
  m.logFileRead(1048576);
  AFileSpec where((dir / "report.txt").c_str(), false);
  ASSERT_EQ(m.makeReport(where), 0);
  // Making the report leaves no task current.
  EXPECT_EQ(m.currentTask(), -1);
  std::string report = readFile(dir / "report.txt");
  EXPECT_EQ(report.substr(0, 23), "\r\n\r\n\t\tCPU Time Report\r\n");
  std::string header = "Task" + std::string(31, ' ') + "Entries" + std::string(5, ' ') + "CPU Time (secs)\r\n\r\n";
  EXPECT_NE(report.find(header), std::string::npos);
  // the time itself depends on the clock; its columns do not
  size_t at = report.find("load" + std::string(33, ' ') + "1");
  ASSERT_NE(at, std::string::npos);
  std::string line = report.substr(at, report.find("\r\n", at) - at);
  // The name, 33 blanks and the count fill 4 + 33 + 1 = 38 columns, so the 14-wide time field
  // starts at 38 and the percentage at 52.
  std::string seconds = line.substr(38, 14);
  EXPECT_EQ(seconds.substr(seconds.size() - 3, 1), ".");
  EXPECT_EQ(seconds.find_first_not_of(' '), seconds.find_first_of("0123456789"));
  EXPECT_EQ(line.substr(52, 4), "   (");
  EXPECT_EQ(line.substr(line.size() - 2), "%)");
  // Sizes print in units of 1048576 bytes: 3145728 allocated gives 3.000, 1048576 released gives
  // 1.000, and the last column is the peak, which the Total line omits.
  EXPECT_NE(report.find("load                               3.000     1.000     3.000\r\n"), std::string::npos);
  EXPECT_NE(report.find("Total                              3.000     1.000\r\n"), std::string::npos);
  EXPECT_NE(report.find("load                            1     1   1.000     0   0.000\r\n"), std::string::npos);
  EXPECT_NE(report.find("Total                           1     1   1.000     0   0.000\r\n"), std::string::npos);
  EXPECT_NE(report.find("   (100.0%)\r\n"), std::string::npos);

  AFileSpec nowhere((dir / "no/such/folder/report.txt").c_str(), false);
  EXPECT_EQ(m.makeReport(nowhere), -1);
  EXPECT_FALSE(std::filesystem::exists(dir / "no"));
}
