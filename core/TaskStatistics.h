// TaskStatistics: one task's counters in the performance monitor.
#pragma once

struct TaskStatistics {
  static constexpr int kNameSize = 32;  // at most 31 characters and a NUL

  char name[kNameSize] = {};
  long entries = 0;      // how often the task was made current
  long time = 0;         // milliseconds while current
  long allocated = 0;    // bytes
  long deallocated = 0;  // bytes
  long maximum = 0;      // the largest allocated - deallocated reached
  long opens = 0;
  long reads = 0;
  long readBytes = 0;
  long writes = 0;
  long writeBytes = 0;
};
