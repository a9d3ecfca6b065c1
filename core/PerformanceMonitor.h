// PerformanceMonitor: statistics per named task (entries, time, heap allocations, disk
// activity), written as a plain-text report. A development aid: the process-wide
// `performanceMonitor` exists in every deliverable, and nothing feeds it unless a
// developer does.
#pragma once

#include "core/AFileSpec.h"
#include "core/TaskStatistics.h"
#include "core/qrArrayClass.h"

class PerformanceMonitor {
 public:
  PerformanceMonitor();
  ~PerformanceMonitor();

  void reset();
  // Makes the task current (counting an entry) and returns its index; -1, with no task
  // current, for an index outside the list.
  int setTask(int index);
  int setTask(const char* name);  // names are kept to their first 31 characters
  int pushTask(int index);
  int pushTask(const char* name);
  int popTask();  // -1 when nothing was pushed

  void logMemoryAllocation(int bytes);
  void logMemoryDeallocation(int bytes);
  void logFileOpen();
  void logFileRead(int bytes);
  void logFileWrite(int bytes);

  // 0, or -1 when the report file cannot be written.
  int makeReport(const AFileSpec& where);

  const qrArrayClass<TaskStatistics>& taskList() const { return tasks; }
  int currentTask() const { return current; }

 private:
  TaskStatistics* currentRecord() { return current >= 0 ? &tasks.data[current] : nullptr; }
  int findOrAdd(const char* name);

  qrArrayClass<TaskStatistics> tasks;
  qrArrayClass<int> stack;
  int current = -1;    // index of the task receiving the counts, or -1
  long startMark = 0;  // clock reading when the current task became current
};

extern PerformanceMonitor performanceMonitor;
