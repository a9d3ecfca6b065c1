/*
 * Translates names into the numbers a shared PropertySet gives them and back, holding only numbers
 * itself. The setters alter just the current attributes; stepping to a stored property first saves
 * the old ones for comparison.
 */
#include "geometry/PropertyInterface.h"

PropertyInterface::PropertyInterface(PropertySet& set) : m_set(set) {
  IString emptyGroup;
  emptyGroup.add(set.groupIndex(CString()));
  m_current.groupSet = set.groupSetIndex(emptyGroup);
  m_current.material = set.materialIndex(CString());
  m_current.smoothGroup = 0;
  m_previous = m_current;
}

int PropertyInterface::setMaterial(const CString& name) {
  m_current.material = m_set.materialIndex(name);
  return m_current.material;
}

void PropertyInterface::setGroupSet(const qrArrayClass<CString>& names) {
  IString groups;
  for (int k = 0; k < names.count; ++k) groups.add(m_set.groupIndex(names.data[k]));
  m_current.groupSet = m_set.groupSetIndex(groups);
}

void PropertyInterface::setProperty(int i) {
  // Saved before the lookup: an unknown number leaves m_current as it was, so nothing then counts
  // as changed.
  m_previous = m_current;
  m_set.getProperty(i, &m_current);
}

void PropertyInterface::getGroupSet(qrArrayClass<CString>& out) {
  IString groups;
  m_set.getGroupSet(m_current.groupSet, groups);
  out.count = 0;
  CString name;
  for (int k = 0; k < groups.count; ++k) {
    m_set.getGroup(groups.data[k], name);
    out.add(name);
  }
}
