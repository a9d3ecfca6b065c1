/*
 * Keeps material intervals in a list searched by curve number, and writes and reads them as text
 * lines. Saving puts out one line per interval with its curve number. Reading finds or creates the
 * curve's entry and inserts the interval there, so lines of one curve need not be adjacent. An end
 * line pops the reader's stack.
 */
#include "scene/ProfileProperty.h"

#include "core/CommandIO.h"
#include "core/Registry.h"

ProfileProperty::ProfileProperty() {
  registerCommand("mtlInterval", mtlIntervalCommand);
  registerCommand("end", endCommand);
}

// Delegates to the default constructor so that a copy registers its commands too; a null source
// leaves the list empty.
ProfileProperty::ProfileProperty(const ProfileProperty* source) : ProfileProperty() {
  if (source) entries = source->entries;
}

ProfileProperty& ProfileProperty::operator=(const ProfileProperty& source) {
  if (&source != this) entries = source.entries;
  return *this;
}

Registry& ProfileProperty::commandRegistry() const {
  static Registry commands(16);
  return commands;
}

void ProfileProperty::reset() {
  entries = qrArrayClass<CompCurveProperty>();
  CompCurveProperty first;
  first.reset();
  entries.add(first);
}

CompCurveProperty* ProfileProperty::getCompCurveProp(int curve) {
  for (int i = 0; i < entries.count; ++i)
    if (entries.data[i].curve == curve) return &entries.data[i];
  return nullptr;
}

const CompCurveProperty* ProfileProperty::getCompCurveProp(int curve) const {
  return const_cast<ProfileProperty*>(this)->getCompCurveProp(curve);
}

int ProfileProperty::newCompCurveProp(int curve) {
  if (getCompCurveProp(curve)) return -1;
  CompCurveProperty entry;
  entry.resetButKeepElementID();
  entry.curve = curve;
  entries.add(entry);
  return 0;
}

// Compares entries by position, not by curve number: the same curves in another order count as
// different.
bool ProfileProperty::equivTest(const ProfileProperty& other) const {
  if (entries.count != other.entries.count) return false;
  for (int i = 0; i < entries.count; ++i)
    if (!entries.data[i].equivTest(other.entries.data[i])) return false;
  return true;
}

int ProfileProperty::saveState(CommandIO& io) const {
  for (int i = 0; i < entries.count; ++i) {
    const CompCurveProperty& entry = entries.data[i];
    for (int k = 0; k < entry.intervals.count; ++k) {
      const MaterialInterval& m = entry.intervals.data[k];
      io.writeLine("mtlInterval %d %f %f %d\n", entry.curve, m.start, m.end, m.mtlIdx);
    }
  }
  return 0;
}

int ProfileProperty::mtlIntervalCommand(CommandIO& io, CommandEnabler* object) {
  int curve = 0, slot = 0;
  double start = 0, end = 0;
  if (io.getInt(&curve) != 0 || io.getFloat(&start) != 0 || io.getFloat(&end) != 0 || io.getInt(&slot) != 0) return -1;
  // Written this way a value that is not a number fails as well.
  if (!(start >= 0.0 && end <= 1.0 && start < end)) return -1;
  auto* self = static_cast<ProfileProperty*>(object);
  // The result is ignored on purpose: -1 only says that the curve already has an entry. Either way
  // the lookup below finds one and can't give null.
  self->newCompCurveProp(curve);
  self->getCompCurveProp(curve)->insert(MaterialInterval(start, end, slot));
  return 0;
}

int ProfileProperty::endCommand(CommandIO& io, CommandEnabler*) {
  char word[64];
  // The word after the keyword must be there, but its text isn't compared with anything.
  if (io.getToken(word, sizeof word) != 0) return -1;
  io.stackPop();
  return 0;
}
