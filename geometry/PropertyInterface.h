#pragma once

#include "geometry/PropertySet.h"

// The cursor through which a reader or writer works with a PropertySet. A
// reader sets the current material, groups and smoothing group as it meets
// them and asks getIndex for each face's property number; a writer steps
// through the faces' numbers with setProperty and asks what changed since the
// previous face.
class PropertyInterface {
 public:
  // Current and previous: the group set of the empty group name, the empty
  // material name and smoothing group 0, registered in the set.
  explicit PropertyInterface(PropertySet& set);

  int setMaterial(const CString& name);
  void setGroupSet(const qrArrayClass<CString>& names);
  void setSmoothGroup(int s) { m_current.smoothGroup = s; }

  // The property number of the current attributes.
  int getIndex() const { return m_set.propertyIndex(m_current); }

  // previous = current; current = property i of the set (unchanged for a
  // number the set never gave).
  void setProperty(int i);

  bool materialHasChanged() const { return m_current.material != m_previous.material; }
  bool groupSetHasChanged() const { return m_current.groupSet != m_previous.groupSet; }
  bool smoothGroupHasChanged() const { return m_current.smoothGroup != m_previous.smoothGroup; }

  void getMaterial(CString& out) const { m_set.getMaterial(m_current.material, out); }
  // The names of the current group set's groups, in ascending group number.
  void getGroupSet(qrArrayClass<CString>& out);
  int getSmoothGroup() const { return m_current.smoothGroup; }

  const Property& current() const { return m_current; }

 private:
  PropertySet& m_set;
  Property m_current;
  Property m_previous;
};
