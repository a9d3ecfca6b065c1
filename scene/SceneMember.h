// SceneMember: the base of every named thing a scene holds.
//
// Members never point at one another: every link is a NameTag into the owning
// scene's member registry, so links survive renames, may name a member that
// is read later, and resolve to nothing once their member is gone.
#pragma once

#include "core/CommandEnabler.h"
#include "core/NameTag.h"

class CommandIO;
class Registry;
class Scene;

class SceneMember : public CommandEnabler {
 public:
  // The kind codes; 12 and 13 are not used.
  enum Kind {
    kObject = 0,
    kObjectStyle = 1,
    kLight = 2,
    kCamera = 3,
    kGroup = 4,
    kImageMap = 5,
    kImageFile = 6,
    kMaterial = 7,
    kProfile = 8,
    kRoot = 9,
    kAnimGlobals = 10,
    kAnimTrack = 11,
    kTextBlock = 14,
    kGradient = 15,
  };

  // Longest member name; name buffers hold one more byte for the terminator.
  static constexpr int kMaxName = 255;
  static constexpr int kNameSize = kMaxName + 1;

  // A new member registered under `name`; an entry of that name that exists
  // already (a forward reference, or another member's name) now leads here.
  SceneMember(Scene* scene, int kind, const char* name);
  // A copy of `source`'s base part in `scene` under the copy `mode` (0 to 5);
  // the kind is the source's.
  SceneMember(Scene* scene, int kind, const SceneMember* source, int mode);
  ~SceneMember() override;
  SceneMember(const SceneMember&) = delete;
  SceneMember& operator=(const SceneMember&) = delete;

  int saveState(CommandIO& io) const override;
  // The kind code; a class whose kind is fixed may answer it directly.
  virtual int memberType() const { return kind; }
  virtual void setSaved(bool b) { saved = b; }
  // Marks this member used, and what its references need.
  virtual void determineUsed() = 0;
  virtual void registerAllCommands();
  // A copy of this member in `target` under its own name (the class's named
  // copying constructor), or none for a class a scene copy skips.
  virtual SceneMember* copyNamed(Scene* target) const;

  const char* name() const { return nameTag.name(); }
  Scene* scene() const { return owner; }
  const NameTag& getNameTag() const { return nameTag; }
  // 0 when nothing changed, else the registry's answer.
  int rename(const char* newName);
  bool isDAGNode() const;

  // Replaces control bytes, bytes from 127 up, backslashes and double quotes
  // by underscores, in place; returns the length.
  static int makeNameSafe(char* name);
  // The name in its quoted-token form (double quotes escaped) into out.
  static void displayName(const char* name, char (&out)[kDisplayableNameSize]);

  bool used = false;    // set by the used-member walks
  bool locked = false;  // counts as used in every purge; the application sets it
  bool saved = true;    // takes part in an object export

 protected:
  // The keyword "name": renames the member to the string read, made safe.
  static int nameCommand(CommandIO& io, CommandEnabler* object);
  // The keyword "end": pops the receiver off the stream's stack when the
  // class word is its own class name; -1 otherwise.
  static int endCommand(CommandIO& io, CommandEnabler* object);

 private:
  // Points nameTag at `name` in the scene's registry with this member as the
  // member the name leads to.
  void takeName(const char* name);

  NameTag nameTag;
  Scene* owner;
  int kind;
};
