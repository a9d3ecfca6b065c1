// NameTag: a counted reference to a name in a Registry.
//
// A tag may refer to a name before anything bears it (the reference creates
// the entry). When the name is renamed, the old entry forwards to the new one
// and the tag moves itself over the next time it is used.
#pragma once

#include "core/RegisteredName.h"
#include "core/Registry.h"

class NameTag {
 public:
  // The process-wide registry of tags made without one.
  static Registry defaultRegistry;

  NameTag();
  NameTag(Registry* registry, const char* name, void* data = nullptr);
  NameTag(const NameTag& other);
  NameTag& operator=(const NameTag& other);
  ~NameTag();

  // Moves this tag along the rename chain to the live entry.
  void checkForwarding() const;
  bool operator==(const NameTag& other) const;
  bool operator!=(const NameTag& other) const { return !(*this == other); }

  // Accessors follow the forwarding first, so they always report the live name.
  const char* name() const;
  void* data() const;
  RegisteredName* entry() const;
  Registry* registry() const { return reg; }

 private:
  // Forwarding changes which entry the tag holds, not what it names, so it
  // is allowed on const tags.
  mutable Registry* reg = nullptr;
  mutable RegisteredName* ent = nullptr;
};
