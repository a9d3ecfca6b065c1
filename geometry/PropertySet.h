#pragma once

#include "core/CString.h"
#include "core/IString.h"
#include "core/qrArrayClass.h"
#include "geometry/Property.h"

// Numbers the named attributes of imported faces: every distinct material
// name, group name, set of groups and combination of the three (a property)
// gets a number in order of first appearance, from 0; numbers never change
// and nothing is removed. Lookups are hashed into 4096 buckets per kind, so a
// large file reads in linear time.
class PropertySet {
 public:
  static constexpr int kBuckets = 4096;

  PropertySet();

  int materialIndex(const CString& name);
  int groupIndex(const CString& name);
  // The set of group numbers (sorted here, in a copy).
  int groupSetIndex(IString groups);
  int propertyIndex(const Property& p);

  // A 12-bit hash of a name, scattered by the set's random table.
  int stringHash(const CString& s) const;

  // Entry i copied out; nothing happens for a number that was never given.
  void getMaterial(int i, CString& out) const;
  void getGroup(int i, CString& out) const;
  void getGroupSet(int i, IString& out) const;
  void getProperty(int i, Property* out) const;

  int groupCount() const { return m_groups.count; }
  int materialCount() const { return m_materials.count; }
  int groupSetCount() const { return m_groupSets.count; }
  int propertyCount() const { return m_properties.count; }

 private:
  enum Table { kMaterials, kGroups, kProperties, kGroupSets, kTables };

  IString& bucket(Table table, long long key);

  qrArrayClass<CString> m_materials;
  qrArrayClass<CString> m_groups;
  qrArrayClass<IString> m_groupSets;
  qrArrayClass<Property> m_properties;
  qrArrayClass<IString> m_buckets[kTables];
  int m_random[256];
};

// Orders two 32-bit integers ascending (the order of group sets).
int intCompare(const void* a, const void* b);
