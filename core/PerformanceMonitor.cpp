/*
 * Charges elapsed time, heap traffic and file traffic to one current task at a time, and writes
 * the totals out as a text report. Time is measured only by switching: setTask adds the
 * milliseconds since startMark to the outgoing record, so a running task's latest stretch is
 * missing from its total until the next switch. The log methods add to whichever record is current
 * and do nothing without one. Nested work goes through pushTask and popTask, which keep the
 * interrupted task's index on a stack.
 */
#include "core/PerformanceMonitor.h"

#include <cstdarg>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/AFile.h"
#include "platform/memory/MacTypes.h"

PerformanceMonitor performanceMonitor;

namespace {

long clockMs() {
  using namespace std::chrono;
  return long(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// A number with a fixed count of decimals, always with a full stop whatever the
// process locale (the report is read on any machine).
std::string fixed(double value, int decimals) {
  // to_chars writes no terminating zero, so the string is built from the end pointer it returns.
  char text[64];
  auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  return std::string(text, result.ptr);
}

// A factor to multiply bytes by, not a divisor: 1572864 bytes give 1.5.
const double kMegabyte = 1.0 / (1 << 20);
const char nl[] = "\r\n";

class ReportWriter {
 public:
  explicit ReportWriter(AFile& file) : m_File(file) {}
  void line(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    char text[512];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n < 0) n = 0;
    // vsnprintf returns the length the whole text would have had, so a 600-character line is cut
    // to the 511 characters that text really holds.
    if (n >= int(sizeof text)) n = int(sizeof text) - 1;
    // A failure sticks while later lines are still tried, so makeReport needs to ask only once, at
    // the end.
    if (m_File.writeData(text, n) != n) m_Failed = true;
  }
  bool failed() const { return m_Failed; }

 private:
  AFile& m_File;
  bool m_Failed = false;
};

}  // namespace

PerformanceMonitor::PerformanceMonitor() = default;
PerformanceMonitor::~PerformanceMonitor() = default;

// Indices handed out earlier are void after this, and the running task's unfinished stretch is
// dropped.
void PerformanceMonitor::reset() {
  tasks.count = 0;
  stack.count = 0;
  current = -1;
}

int PerformanceMonitor::setTask(int index) {
  // Selecting the running task again neither counts an entry nor restarts its clock.
  if (index == current && index >= 0) return index;
  long now = clockMs();
  // One clock reading ends the old task and starts the new one, so no time falls between them:
  // with A started at 1000 and B at 1250, A gets 250 and B counts from 1250.
  if (TaskStatistics* outgoing = currentRecord()) outgoing->time += now - startMark;
  if (index < 0 || index >= tasks.count) {
    current = -1;
    return -1;
  }
  current = index;
  tasks.data[index].entries++;
  startMark = now;
  return index;
}

int PerformanceMonitor::findOrAdd(const char* name) {
  TaskStatistics record;
  // The name is cut to the field size before the search, so an overlong name finds its own stored
  // form; names alike up to that length share a record.
  std::snprintf(record.name, sizeof record.name, "%s", name ? name : "");
  for (int i = 0; i < tasks.count; ++i)
    if (std::strcmp(tasks.data[i].name, record.name) == 0) return i;
  return tasks.add(record);
}

int PerformanceMonitor::setTask(const char* name) { return setTask(findOrAdd(name)); }

int PerformanceMonitor::pushTask(int index) {
  if (current >= 0) stack.add(current);
  return setTask(index);
}

int PerformanceMonitor::pushTask(const char* name) { return pushTask(findOrAdd(name)); }

int PerformanceMonitor::popTask() {
  if (stack.count == 0) return -1;
  int index = stack.data[--stack.count];
  // Returning goes through setTask and so counts as another entry: A, push B, pop leaves A with
  // two.
  return setTask(index);
}

void PerformanceMonitor::logMemoryAllocation(int bytes) {
  if (TaskStatistics* t = currentRecord()) {
    t->allocated += bytes;
    // The maximum is the peak of the net balance: 100 allocated, 60 freed and 50 allocated leaves
    // 90 in use and a maximum of 100.
    if (t->allocated - t->deallocated > t->maximum) t->maximum = t->allocated - t->deallocated;
  }
}

void PerformanceMonitor::logMemoryDeallocation(int bytes) {
  if (TaskStatistics* t = currentRecord()) t->deallocated += bytes;
}

void PerformanceMonitor::logFileOpen() {
  if (TaskStatistics* t = currentRecord()) t->opens++;
}

void PerformanceMonitor::logFileRead(int bytes) {
  if (TaskStatistics* t = currentRecord()) {
    t->reads++;
    t->readBytes += bytes;
  }
}

void PerformanceMonitor::logFileWrite(int bytes) {
  if (TaskStatistics* t = currentRecord()) {
    t->writes++;
    t->writeBytes += bytes;
  }
}

int PerformanceMonitor::makeReport(const AFileSpec& where) {
  // Ends the running task so that its last stretch is in the figures; no task is current
  // afterwards, even if the file cannot be opened.
  setTask(-1);
  AFileSpec location = where;
  AFile file(&location);
  if (file.openFileWrite(FourCC("TEXT"), FourCC("HVN1"), 0) != 0) return -1;
  ReportWriter out(file);

  double totalSeconds = 0;
  // Maxima are not summed, since tasks may peak at different moments; the heap total therefore has
  // no such column.
  TaskStatistics sum;
  for (int i = 0; i < tasks.count; ++i) {
    const TaskStatistics& t = tasks.data[i];
    totalSeconds += t.time * 0.001;
    sum.allocated += t.allocated;
    sum.deallocated += t.deallocated;
    sum.opens += t.opens;
    sum.reads += t.reads;
    sum.readBytes += t.readBytes;
    sum.writes += t.writes;
    sum.writeBytes += t.writeBytes;
  }

  out.line("%s%s\t\tCPU Time Report%s%s%s", nl, nl, nl, nl, nl);
  out.line("%-35s%-12s%s%s%s", "Task", "Entries", "CPU Time (secs)", nl, nl);
  for (int i = 0; i < tasks.count; ++i) {
    const TaskStatistics& t = tasks.data[i];
    double seconds = t.time * 0.001;
    // with no time measured at all every task shows 0.0 percent
    double percent = totalSeconds > 0 ? 100.0 * seconds / totalSeconds : 0.0;
    out.line("%-30s%8ld%14s   (%3s%%)%s", t.name, t.entries, fixed(seconds, 2).c_str(), fixed(percent, 1).c_str(), nl);
  }
  // Widths 46 and 6 match the 30, 8 and 14 of the task rows, so the seconds end in the same
  // column.
  out.line("%-46s%6s   (100.0%%)%s", "Total", fixed(totalSeconds, 2).c_str(), nl);

  out.line("%s%s\t\tHeap Allocation Report%s%s%s", nl, nl, nl, nl, nl);
  out.line("Task                        Alloc'd (Mb) Dealloc'd (Mb) Maximum%s%s", nl, nl);
  for (int i = 0; i < tasks.count; ++i) {
    const TaskStatistics& t = tasks.data[i];
    out.line("%-30s%10s%10s%10s%s", t.name, fixed(t.allocated * kMegabyte, 3).c_str(),
             fixed(t.deallocated * kMegabyte, 3).c_str(), fixed(t.maximum * kMegabyte, 3).c_str(), nl);
  }
  out.line("%-30s%10s%10s%s", "Total", fixed(sum.allocated * kMegabyte, 3).c_str(),
           fixed(sum.deallocated * kMegabyte, 3).c_str(), nl);

  out.line("%s%s\t\tDisk Activity Report%s%s%s", nl, nl, nl, nl, nl);
  out.line("Task                           Opens Reads (Mb) Writes (Mb)%s%s", nl, nl);
  auto diskLine = [&](const char* name, const TaskStatistics& t) {
    out.line("%-30s%3ld%6ld%8s%6ld%8s%s", name, t.opens, t.reads, fixed(t.readBytes * kMegabyte, 3).c_str(), t.writes,
             fixed(t.writeBytes * kMegabyte, 3).c_str(), nl);
  };
  for (int i = 0; i < tasks.count; ++i) diskLine(tasks.data[i].name, tasks.data[i]);
  diskLine("Total", sum);

  if (out.failed()) {
    file.abandonFile();
    return -1;
  }
  return file.closeFile() == 0 ? 0 : -1;
}
