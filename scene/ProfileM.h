// ProfileM: the face of a layer-cycling object, a sequence of artwork
// outlines (ProfileI) of which the current frame picks one by a cycle
// option. It holds no geometry: every operation of the profile interface is
// passed on to the outline of the current frame.
//
// The frame comes from two process-wide values that the front ends set
// before they evaluate, draw, render or export a frame.
#pragma once

#include "core/NameTag.h"
#include "core/qrArrayClass.h"
#include "scene/Profile.h"

class AFileSpec;
class ProfileI;

class ProfileM : public Profile {
 public:
  enum CycleOption {
    kPlayOnce = 1,
    kPlayThenHold = 2,
    kLoop = 3,
    kPingPong = 4,
    kRandomize = 5,
    kReversePlayOnce = 6,
    kReversePlayThenHold = 7,
    kReverseLoop = 8,
  };

  static int gCurrentFrame;  // 0 at start
  static int gTotalFrames;   // 30 at start
  // Sets the current frame when it lies in 0 .. gTotalFrames - 1.
  static void setCurrentFrame(int frame);
  static void setTotalFrames(int frames) { gTotalFrames = frames; }

  ProfileM(Scene* scene, const char* name);
  // Takes the source's outline references as they are and its settings.
  ProfileM(Scene* scene, const char* name, const ProfileM* source);
  // The cross-scene copy: each outline is settled by the copy mode.
  ProfileM(Scene* scene, const ProfileM* source, int mode);

  static void registerKind();

  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  const char* className() const override { return "ProfileM"; }
  void determineUsed() override;
  SceneMember* copyNamed(Scene* target) const override;

  unsigned getTimeStamp() const override;
  unsigned forceRebuild() override;
  InputProfile2* profileGeom() override;
  ProfileGeometry* flattenGeom(double tolerance, double angle, unsigned* stamp) override;
  Bounds2 localBounds() override;
  const AFileSpec* getFileSpec() const;
  void setFileSpec(const AFileSpec* spec);

  const qrArrayClass<NameTag>& profileList() const { return outlines; }
  void addProfileI(ProfileI* outline);
  void addProfileName(const char* name);
  ProfileI* getProfileI(int i) const;
  void resetAllProfiles() { outlines = qrArrayClass<NameTag>(); }

  // -1 (nothing changes) for a frame outside 0 .. gTotalFrames - 1.
  int setStartFrame(int start);
  int getStartFrame() const { return startFrame; }
  void setRandomSeed(int seed);
  int getRandomSeed() const { return randomSeed; }
  // Frames each outline stays; -1 (nothing changes) below 1.
  int setChangeFrame(int frames);
  int getChangeFrame() const { return changeCounter; }
  // -1 (nothing changes) for a value that is no option.
  int setCycleOption(int option);
  int getCycleOption() const { return cycleOption; }
  void setShowBeforeStart(int show) { showBeforeStart = show; }
  int getShowBeforeStart() const { return showBeforeStart; }

  // The outline index for the current frame, or -1 for none.
  int getCurrentModelIdx() const;
  // The outline for the current frame, or none; an outline that takes over
  // from another is advanced once, so holders of the old stamp rebuild.
  ProfileI* getCurrentProfileI() const;

  // The option of a stored word (kLoop for any other word) and back.
  static int optionOf(const char* word);
  static const char* wordOf(int option);

  ProfileM& operator=(const ProfileM& source);
  void replaceRef(const ProfileM& source);

 private:
  void registerProfileMCommands();
  void copySettings(const ProfileM& source);
  // The outline index that the random list gives the frame.
  int randomIndex(int frame) const;
  void buildRandomList() const;
  NameTag nameInScene(const char* name);

  static int profileNameCommand(CommandIO& io, CommandEnabler* object);
  static int startFrameCommand(CommandIO& io, CommandEnabler* object);
  static int showBeforeStartCommand(CommandIO& io, CommandEnabler* object);
  static int changeCounterCommand(CommandIO& io, CommandEnabler* object);
  static int cycleOptionCommand(CommandIO& io, CommandEnabler* object);
  static int randomSeedCommand(CommandIO& io, CommandEnabler* object);

  qrArrayClass<NameTag> outlines;
  // One outline index per group of changeCounter frames, block after block
  // of one group per outline; built on first use.
  mutable qrArrayClass<int> randomGroups;
  int showBeforeStart = 1;
  int startFrame = 0;
  int changeCounter = 1;
  int cycleOption = kLoop;
  int randomSeed = 1;
  mutable int lastIndex = -1;
};
