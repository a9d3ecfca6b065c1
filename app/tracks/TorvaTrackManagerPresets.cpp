// Animation presets: whole tracks (or their selected segments) and the
// settings of single poses and transitions, kept as command-stream text in
// the sub-folders of the presets folder.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/AppStrings.h"
#include "animation/AnimGlobals.h"
#include "animation/AnimGroup.h"
#include "animation/AnimPath.h"
#include "animation/AnimPathAction.h"
#include "animation/AnimPose.h"
#include "animation/AnimPoseSettings.h"
#include "animation/AnimSequenceParams.h"
#include "animation/AnimTrack.h"
#include "animation/AnimTrackSegment.h"
#include "animation/AnimTransition.h"
#include "app/TorvaApp.h"
#include "app/TorvaOptionsWindow.h"
#include "app/cameras/TorvaCameraManager.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/tracks/TorvaAnimEditorLink.h"
#include "app/tracks/TorvaTrackManager.h"
#include "app/undo/VeskUndo.h"
#include "core/AFileIO.h"
#include "core/AFileSpec.h"
#include "scene/CameraX.h"
#include "scene/Object.h"
#include "scene/SceneX.h"

namespace {

constexpr char kSelectSingleTrack[] = "Please select a single track first.";
constexpr char kTrackOrSelected[] = "Save the entire track or just the selected segments?";
constexpr char kNoSelectedSegments[] = "There are no selected segments.";
constexpr char kOverlapQuestion[] =
    "The selected animation preset will overlap existing animation segments.\r\rWould you like to clear the "
    "existing segments\ror scale the incoming animation to fit in the open space?";
constexpr char kNotEnoughSpace[] = "Sorry. Not enough space to scale all incoming segments.";
constexpr char kSkipped[] = "Some segments were skipped due to lack of space after scaling.";
constexpr char kDeleteQuestion[] = "Are you sure you want to delete the preset '%s'?\r\rThis cannot be undone.";
constexpr long kIncompatibleText = 257;
// The processCommand status that ReadPresetCommands takes as a normal stop and not as a failure.
constexpr int kEndOfInput = -3;

// The sub-folders of the segment presets.
constexpr char kPoseFolder[] = "Pose Presets";
constexpr char kPoseActionFolder[] = "Pose Action Presets";
constexpr char kTransitionFolder[] = "Transition Presets";
constexpr char kPathActionFolder[] = "Path Action Presets";

// Closes an object's block. The loaders depend on this line: it takes the finished object off the
// reading stack, so that the next one receives the lines that follow.
void writeEnd(CommandIO& io, const char* className) {
  char line[128];
  const int n = std::snprintf(line, sizeof line, "end %s\n\n", className);
  io.writeBuffer(reinterpret_cast<unsigned char*>(line), n);
}

// Writes the text as it stands, without its terminating zero. The cast is there because
// writeBuffer takes a pointer to non-const bytes.
void writeRaw(CommandIO& io, const char* text) {
  io.writeBuffer(reinterpret_cast<unsigned char*>(const_cast<char*>(text)), static_cast<int>(std::strlen(text)));
}

// The keyword lines of one object, written as the stream's own.
void writeObject(CommandIO& io, const CommandEnabler& object) {
  io.stackPush(&object);
  object.saveState(io);
  io.stackPop();
}

// Writes lines for the object as a stream opened for it would: the object
// alone on the stack, so its own lines stand one space deep. A track preset
// holds three such objects in one file.
template <typename Write>
void writeAsStreamObject(CommandIO& io, const CommandEnabler& object, Write write) {
  // The root is taken off for the time of the write and put back at the end, so the stack is the
  // same before and after and the next object starts from the same depth.
  CommandEnabler* root = io.stackTop();
  io.stackPop();
  io.stackPush(&object);
  write();
  io.stackPop();
  io.stackPush(root);
}

}  // namespace

// The preset's file: the name goes through the legal-name step first, so
// that no name leaves its folder; false without a usable location.
bool TorvaTrackManager::PresetLocation(const char* folder, const char* name, AFileSpec& where) const {
  // A null folder or a null or empty name is refused here. On false the caller's spec is left as
  // it was, since it is assigned just before the true answer.
  if (!folder || !name || !name[0]) return false;
  char legal[256];
  // The name is made legal in a local copy, which holds at most 255 characters; a longer name is
  // cut.
  std::snprintf(legal, sizeof legal, "%s", name);
  AFileSpec::makeLegalFilename(legal);
  std::vector<std::string> names;
  app.prefs.LoadPresetsList(folder, names);  // makes the folders when missing
  AFileSpec found;
  app.prefs.GetPresetFile(folder, legal, found);
  if (found.isEmpty()) return false;
  where = found;
  return true;
}

// The word in what completes the sentence, as in "written", "read" or "renamed".
void TorvaTrackManager::ReportPresetFailure(const char* what, const char* name) const {
  // Only a user at the screen is told; a script gets the answer code.
  if (app.IsQuiet()) return;
  char message[512];
  std::snprintf(message, sizeof message, "The preset \"%s\" could not be %s.", name ? name : "", what);
  Alert(message);
}

int TorvaTrackManager::GetPresetsList(const char* folder, qrArrayClass<CString>& names) {
  names.count = 0;
  std::vector<std::string> found;
  app.prefs.LoadPresetsList(folder, found);
  for (const std::string& name : found) names.add(CString(name.c_str()));
  return 0;
}

// Writes the selected lane as a preset: version, lens name, camera, timing and track, in the order
// LoadAnimPreset reads them. Answers -1 when the user has to choose again or cancels, and 0
// otherwise, also when the file could not be written; that is reported by message.
int TorvaTrackManager::SaveAnimPreset(const char* name, const char* folder) {
  if (editor) editor->StopPlaying();
  const int row = GetFirstSelectedTrackIndex(true);
  // First and last selected row being the same is what proves that exactly one track is selected.
  if (row < 0 || row != GetLastSelectedTrackIndex(true)) {
    Alert(kSelectSingleTrack);
    return -1;
  }
  const long answer = Ask3(nullptr, kTrackOrSelected, "Track", "Selected", "Cancel");
  if (answer != 1 && answer != 2) return -1;
  const bool selectedOnly = answer == 2;
  TorvaTrackControl* lane = editor->Lane(row);
  AnimTrack* track = LaneTrack(lane);
  // Checked before the output is opened, so that no preset without segments is started for this
  // choice.
  if (selectedOnly && GetNumSelectedSegments(lane) == 0) {
    Alert(kNoSelectedSegments);
    return -1;
  }
  SceneX* scene = Scene();
  auto* camera = scene ? dynamic_cast<CameraX*>(scene->camera(0)) : nullptr;
  AnimGlobals* timing = Timing();
  AFileSpec where;
  if (!track || !camera || !timing || !PresetLocation(folder, name, where)) return 0;

  AFileIO io(camera, true);
  if (io.openOutput(&where) != 0) {
    ReportPresetFailure("written", name);
    return 0;
  }
  char line[512];
  std::snprintf(line, sizeof line, "animVersion \"%d.%d\"\n", AnimTrackSegment::kVersionMajor,
                AnimTrackSegment::kVersionMinor);
  writeRaw(io, line);
  char lens[256] = {};
  // The lens name comes from the camera manager's scene camera when there is one, while the camera
  // block below is written from the scene's first camera.
  Camera* viewed = app.GetCameraManager() ? app.GetCameraManager()->GetSceneCamera() : nullptr;
  (viewed ? viewed : camera)->getLensType(lens);
  std::snprintf(line, sizeof line, "lensType \"%s\"\n", lens);
  writeRaw(io, line);
  writeAsStreamObject(io, *camera, [&] { camera->saveState(io); });
  writeEnd(io, camera->className());
  writeAsStreamObject(io, *timing, [&] { timing->saveState(io); });
  writeEnd(io, "AnimGlobals");
  // The track's block is put together by hand instead of with its saveState, because the segments
  // may be filtered: with selectedOnly just those whose bars are selected are written.
  writeAsStreamObject(io, *track, [&] {
    io.writeLine("name \"%s\"\n", track->name());
    qrArrayClass<TorvaTrackSegmentControl*> bars = BarsOf(lane);
    for (int i = 0; i < bars.count; ++i) {
      if (selectedOnly && !editor->GetSelected(bars.data[i])) continue;
      if (AnimTrackSegment* segment = editor->BarSegment(bars.data[i])) segment->saveWrappedState(io);
    }
  });
  writeEnd(io, AnimTrack::kClassWord);
  // The old preset of the name stays unless every byte of the new one was kept.
  if (io.closeOutput() != 0) ReportPresetFailure("written", name);
  editor->ReloadPresetsLists();
  return 0;
}

// Feeds commands to the object on top of the stack until the depth is down to baseDepth, the input
// ends or a command fails. The end of the input also answers 0, so a caller that must tell a whole
// file from a cut one has to compare the stack depth afterwards.
int TorvaTrackManager::ReadPresetCommands(AFileIO& io, int baseDepth) const {
  while (io.stackDepth() > baseDepth && io.hasInput()) {
    const int status = io.processCommand();
    if (io.errorMsg[0]) {
      Alert(io.errorMsg);
      // Cleared once shown, so that the same message does not come up again after the next
      // command.
      io.errorMsg[0] = 0;
    }
    if (status != 0 && status != kEndOfInput) return status;
    if (status == kEndOfInput) break;
  }
  return 0;
}

// Reads the preset into a scene of its own and touches the user's camera and track after the whole
// file has been read, so a bad file changes neither. Answers 0, -1, or the status of the command
// that failed.
int TorvaTrackManager::LoadAnimPreset(const char* name, const char* folder) {
  if (editor) editor->StopPlaying();
  const bool wasOffline = CameraOffline();
  // Goes through the options window when there is one, and to the scene manager otherwise.
  auto setOffline = [this](bool on) {
    if (app.optionsWindow)
      app.optionsWindow->SetCameraOffline(on);
    else if (TorvaSceneManager* manager = app.GetSceneManager())
      manager->SetCameraOffline(on);
  };
  if (wasOffline) setOffline(false);
  SceneX* scene = Scene();
  auto* first = scene ? dynamic_cast<Camera*>(scene->camera(0)) : nullptr;
  // Shared way out for the failures: it hands the scene's first camera to the scene manager's
  // cache and passes the result on.
  auto fail = [&](int result) {
    if (TorvaSceneManager* manager = app.GetSceneManager()) manager->SetSavedCameraCache(first);
    return result;
  };
  const int row = GetFirstSelectedTrackIndex(true);
  if (row < 0 || row != GetLastSelectedTrackIndex(true)) {
    Alert(kSelectSingleTrack);
    return fail(-1);
  }
  AFileSpec where;
  if (!PresetLocation(folder, name, where)) return fail(-1);

  auto holding = std::make_unique<SceneX>("presetScene");
  auto* camera = new CameraX(holding.get(), "cam");
  // The holding scene does not own a timing member made for it.
  auto timingOwner = std::make_unique<AnimGlobals>(holding.get(), "aGlobals");
  AnimGlobals* timing = timingOwner.get();
  auto* track = new AnimTrack(holding.get(), "track", AnimTrack::kObjectTrack);
  AFileIO io(camera, true);
  if (io.openInput(&where) != 0) return fail(-1);
  const int baseDepth = io.stackDepth();
  // Pushed in reverse of the file's order: the camera is on top and reads first, its end line
  // uncovers timing, and the next one uncovers the track. From a base depth of n the stack starts
  // at n + 3 and is back at n after three end lines.
  io.stackPush(track);
  io.stackPush(timing);
  io.stackPush(camera);

  char token[256] = {};
  char value[256] = {};
  // The header has to be read before the blocks, as it stands ahead of them and belongs to no
  // object. Version 4.0 is accepted and 4.1 refused. The lens name is read to move the input on to
  // the camera block.
  bool compatible = io.getToken(token, sizeof token) == 0 && std::strcmp(token, "animVersion") == 0 &&
                    io.getToken(value, sizeof value) == 0 && std::atof(value) <= 4.0;
  compatible = compatible && io.getToken(token, sizeof token) == 0 && std::strcmp(token, "lensType") == 0 &&
               io.getToken(value, sizeof value) == 0;
  if (!compatible) {
    Alert(GetAppText(kIncompatibleText,
                     "The animation information in this file is incompatible with this version of the software."));
    return fail(-1);
  }
  const int status = ReadPresetCommands(io, baseDepth);
  if (status != 0) return fail(status);
  // A file that ends before the track's block does is cut off: nothing of
  // it is applied.
  if (io.stackDepth() > baseDepth) {
    ReportPresetFailure("read", name);
    return fail(-1);
  }
  if (first) first->copyParams(*camera);
  // Has to run while the holding scene lives, because the segments and groups it copies from
  // belong to the track in there.
  SetPresetTrackData(track);
  // Released in this order for the same reason as on an early return: the timing member goes
  // before its scene.
  timingOwner.reset();
  holding.reset();
  if (TorvaCameraManager* cameras = app.GetCameraManager()) cameras->SetAspectRatio(0, 0);
  RecalcAllSegments(nullptr);
  if (app.optionsWindow) app.optionsWindow->CameraReset();
  if (editor) {
    editor->SetupInterface();
    editor->SetFrame(GetCurrFrame(), true);
    editor->UpdatePanes(-1);
  }
  RedrawTracks(nullptr);
  if (wasOffline) setOffline(true);
  return 0;
}

// Records the tracks and the first camera, which are what LoadAnimPreset changes. That method does
// not call this itself, so the caller has to, before the load.
void TorvaTrackManager::AddPresetLoadUndo() {
  SceneX* scene = Scene();
  qrArrayClass<SceneMember*> members = TracksOf(scene);
  if (SceneMember* first = scene ? scene->camera(0) : nullptr) members.add(first);
  VeskUndoAddModify(members, false);
}

// Copies the preset's segments onto the first selected lane, moved so that the first one starts at
// the current frame. Overlap with existing segments is settled by asking. The answer is 0 in each
// case, also after a cancel.
int TorvaTrackManager::SetPresetTrackData(AnimTrack* preset) {
  int row = -1;
  TorvaTrackControl* lane = GetFirstSelectedTrack(&row);
  AnimTrack* target = LaneTrack(lane);
  if (!preset || !target) return 0;
  const int c = GetCurrFrame();
  AnimTrackSegment* head = preset->getSegment(0);
  AnimTrackSegment* tail = preset->getSegment(preset->getSegmentCount() - 1);
  // With the preset running from 10 to 40 and the current frame at 100, offset is 90 and end is
  // 130. The examples below go on with these numbers.
  const int offset = head ? c - head->getFrameStart() : 0;
  const int end = tail ? tail->getFrameEnd() + offset : c;
  double scale = 1.0;
  int at = -1;
  AnimTrackSegment* before = target->findClosestSegment(c, true, &at);
  AnimTrackSegment* after = target->findClosestSegment(c, false, &at);
  // Frame ends are inclusive: a following segment that starts at 130 overlaps, one that starts at
  // 131 does not.
  const bool overlaps = (before && before->getFrameEnd() >= c) || (after && after->getFrameStart() <= end);
  if (overlaps) {
    const long answer = Ask3(editor ? editor->AnimWindow() : nullptr, kOverlapQuestion, "Clear", "Scale", "Cancel");
    if (answer == 1) {
      // Clears the whole lane, not just the segments in the way.
      DeleteAllSegments(lane);
    } else if (answer == 2) {
      // The room runs up to the frame before the next segment, or the scene's end without one. A
      // next segment at 116 leaves 15 frames, and 15 over 30 gives a scale of 0.5. Each segment
      // needs at least one frame, hence the comparison with their count.
      const int space = after ? after->getFrameStart() - c - 1 : GetFrameEnd() - c - 1;
      if (space < preset->getSegmentCount()) {
        Alert(kNotEnoughSpace);
        return 0;
      }
      // A preset whose first and last frame are the same would divide by zero, so it keeps its
      // size.
      scale = end == c ? 1.0 : double(space) / double(end - c);
    } else {
      return 0;
    }
  }
  SceneX* scene = Scene();
  for (int i = 0; i < preset->getSegmentCount(); ++i) {
    AnimTrackSegment* s = preset->getSegment(i);
    // Scaled around the current frame and cut to whole frames: at 0.5 a segment from 10 to 20
    // lands on 100 to 105, and one from 21 to 40 on 105 to 115.
    int first = static_cast<int>((s->getFrameStart() + offset - c) * scale + c);
    int last = static_cast<int>((s->getFrameEnd() + offset - c) * scale + c);
    // Cutting to whole frames can put a start on the last frame of the segment before it. In the
    // example the second segment's 105 is taken, so it starts at 106; its end is pushed along if
    // it would fall before the start.
    if (AnimTrackSegment* holder = target->findSegment(first, nullptr)) {
      first = holder->getFrameEnd() + 1;
      if (last < first) last = first;
    }
    // The count shows whether a segment was really added. Without it, findSegment could give back
    // an existing segment, which would then be overwritten.
    const int countBefore = target->getSegmentCount();
    int result;
    if (dynamic_cast<AnimPose*>(s))
      result = AddPose(lane, first, last, -1, true);
    else
      result = AddSegment(lane, AnimTrack::kTransition, first, last, nullptr, false, false);
    int index = -1;
    AnimTrackSegment* made =
        result == 0 && target->getSegmentCount() > countBefore ? target->findSegment(first, &index) : nullptr;
    if (!made) {
      Alert(kSkipped);
      continue;
    }
    if (auto* pose = dynamic_cast<AnimPose*>(made))
      pose->copyNonLists(*dynamic_cast<AnimPose*>(s));
    else if (auto* transition = dynamic_cast<AnimTransition*>(made))
      if (auto* from = dynamic_cast<AnimTransition*>(s)) transition->copyNonLists(*from);
    made->copyElemInfo(s);
    qrArrayClass<AnimGroup*>& groups = s->getGroupList();
    // The groups are built anew, since those of the preset belong to the holding scene: the
    // members are looked up in the user's scene and the group keeps its name and type.
    for (int g = 0; scene && g < groups.count; ++g) {
      qrArrayClass<Object*> members;
      groups.data[g]->determineNumberedMemberList(scene, members);
      qrArrayClass<SceneMember*> asMembers;
      for (int m = 0; m < members.count; ++m) asMembers.add(members.data[m]);
      made->makeGroup(scene, groups.data[g]->getGroupName(), asMembers, groups.data[g]->groupType);
    }
  }
  SelectSegment(nullptr, false, false, true);
  // Segments were added one by one, so the lane is put in order once at the end.
  editor->SortSegments(lane);
  return 0;
}

// ---- segment presets ----

namespace {

// The lane's first selected segment when it is of the type.
AnimTrackSegment* firstSelectedOfType(TorvaAnimEditorLink* editor, const TorvaTrackManager& tracks,
                                      TorvaTrackControl* lane, int type, int* index) {
  *index = tracks.GetFirstSelectedSegmentIndex(lane);
  // The index is written even when the type does not match, so callers must go by the returned
  // segment. Without an editor the answer is null.
  AnimTrackSegment* segment = editor ? editor->BarSegment(tracks.GetSegmentControl(lane, *index)) : nullptr;
  return segment && segment->getType() == type ? segment : nullptr;
}

}  // namespace

// The kind, 0 to 3, picks both the folder and the part saved: pose settings, pose action, sequence
// parameters with the path, or path action. Kinds below 2 need a selected pose and the others a
// selected transition.
int TorvaTrackManager::SaveSegmentPreset(TorvaTrackControl* lane, const char* name, int kind) {
  if (!lane) return -1;
  const int type = kind < 2 ? AnimTrack::kPose : AnimTrack::kTransition;
  int index = -1;
  AnimTrackSegment* segment = firstSelectedOfType(editor, *this, lane, type, &index);
  static const char* const folders[] = {kPoseFolder, kPoseActionFolder, kTransitionFolder, kPathActionFolder};
  AFileSpec where;
  if (!segment || !PresetLocation(folders[kind], name, where)) return 0;
  auto* pose = dynamic_cast<AnimPose*>(segment);
  auto* transition = dynamic_cast<AnimTransition*>(segment);
  // The type was checked above, so the pointer used by the chosen branch is not null; the other
  // one is null but its branches are not evaluated.
  const CommandEnabler* saved = kind == 0   ? static_cast<const CommandEnabler*>(&pose->getSettings())
                                : kind == 1 ? static_cast<const CommandEnabler*>(&pose->getPoseAction())
                                : kind == 2 ? static_cast<const CommandEnabler*>(&transition->getSequenceParams())
                                            : static_cast<const CommandEnabler*>(&transition->getPathAction());
  AFileIO io(const_cast<CommandEnabler*>(saved), false);
  if (io.openOutput(&where) != 0) {
    ReportPresetFailure("written", name);
    return 0;
  }
  saved->saveState(io);
  // This kind keeps two objects in one file. The end line closes the first, and the path follows
  // without one, running to the end of the input.
  if (kind == 2) {
    writeEnd(io, saved->className());
    writeObject(io, transition->getPath());
  }
  if (io.closeOutput() != 0) ReportPresetFailure("written", name);
  editor->ReloadPresetsLists();
  return 0;
}

// Reads into local objects first and looks for the segment afterwards, so a file that fails to
// read leaves the segment alone. Without a selected segment of the right type nothing is applied
// and the answer is 0.
int TorvaTrackManager::LoadSegmentPreset(TorvaTrackControl* lane, const char* name, int kind) {
  if (!lane) return -1;
  static const char* const folders[] = {kPoseFolder, kPoseActionFolder, kTransitionFolder, kPathActionFolder};
  AFileSpec where;
  if (!PresetLocation(folders[kind], name, where)) return -1;
  AnimPoseSettings settings;
  settings.clearSettings(false);
  AnimPathAction action;
  AnimSequenceParams sequence;
  AnimPath path;
  CommandEnabler* root = kind == 0   ? static_cast<CommandEnabler*>(&settings)
                         : kind == 2 ? static_cast<CommandEnabler*>(&sequence)
                                     : static_cast<CommandEnabler*>(&action);
  AFileIO io(root, false);
  if (io.openInput(&where) != 0) return -1;
  const int baseDepth = io.stackDepth();
  // The sequence parameters lie on top because they stand first in the file; their end line
  // uncovers the path.
  if (kind == 2) {
    io.stackPush(&path);
    io.stackPush(&sequence);
  }
  // The root's own lines run to the end of the input.
  const int status = ReadPresetCommands(io, kind == 2 ? baseDepth : baseDepth - 1);
  if (status != 0) return status;
  // Starting from two objects above the base, the end line leaves one, and the path stays as it
  // has no end line. Two still there means that the file broke off inside the first object.
  if (kind == 2 && io.stackDepth() > baseDepth + 1) {
    ReportPresetFailure("read", name);
    return 0;
  }
  const int type = kind < 2 ? AnimTrack::kPose : AnimTrack::kTransition;
  int index = -1;
  AnimTrackSegment* segment = firstSelectedOfType(editor, *this, lane, type, &index);
  if (!segment) return 0;
  if (auto* pose = dynamic_cast<AnimPose*>(segment)) {
    if (kind == 0) pose->setSettings(&settings);
    if (kind == 1) pose->setPoseAction(&action);
  } else if (auto* transition = dynamic_cast<AnimTransition*>(segment)) {
    if (kind == 2) {
      transition->setSequenceParams(&sequence);
      transition->setPath(&path);
    }
    if (kind == 3) transition->setPathAction(&action);
  }
  // The segment is recalculated before the frame is set, so that the scene is shown from the new
  // values. The editor is known to exist from here on, as no segment is found without one.
  RecalcSegment(lane, index);
  SetFrame(GetCurrFrame());
  editor->SetupInterface();
  editor->SetFrame(GetCurrFrame(), true);
  editor->UpdatePanes(-1);
  RedrawTracks(nullptr);
  return 0;
}

// This and the wrappers after it just fix the kind, which has to agree with the order of the
// folders arrays in SaveSegmentPreset and LoadSegmentPreset.
int TorvaTrackManager::SavePosePreset(TorvaTrackControl* lane, const char* name) {
  return SaveSegmentPreset(lane, name, 0);
}
int TorvaTrackManager::SavePoseActionPreset(TorvaTrackControl* lane, const char* name) {
  return SaveSegmentPreset(lane, name, 1);
}
int TorvaTrackManager::SaveTransPreset(TorvaTrackControl* lane, const char* name) {
  return SaveSegmentPreset(lane, name, 2);
}
int TorvaTrackManager::SavePathActionPreset(TorvaTrackControl* lane, const char* name) {
  return SaveSegmentPreset(lane, name, 3);
}
int TorvaTrackManager::LoadPosePreset(TorvaTrackControl* lane, const char* name) {
  return LoadSegmentPreset(lane, name, 0);
}
int TorvaTrackManager::LoadPoseActionPreset(TorvaTrackControl* lane, const char* name) {
  return LoadSegmentPreset(lane, name, 1);
}
int TorvaTrackManager::LoadTransPreset(TorvaTrackControl* lane, const char* name) {
  return LoadSegmentPreset(lane, name, 2);
}
int TorvaTrackManager::LoadPathActionPreset(TorvaTrackControl* lane, const char* name) {
  return LoadSegmentPreset(lane, name, 3);
}

// A No leaves without reloading the lists. Otherwise they are reloaded whether or not a file was
// removed, and the answer is 0 either way.
int TorvaTrackManager::DeletePreset(const char* folder, const char* name, bool confirm) {
  if (confirm) {
    char message[512];
    std::snprintf(message, sizeof message, kDeleteQuestion, name ? name : "");
    if (Ask(editor ? editor->AnimWindow() : nullptr, message, "Yes", "No") != 1) return 0;
  }
  AFileSpec where;
  if (PresetLocation(folder, name, where)) std::remove(where.path().c_str());
  if (editor) editor->ReloadPresetsLists();
  return 0;
}

// Equal names answer 0 at once, as do null ones. Both names go through PresetLocation, so the new
// one is made legal as it would be on saving. A failed rename is reported and its result handed
// back.
int TorvaTrackManager::RenamePreset(const char* folder, const char* oldName, const char* newName) {
  if (!oldName || !newName || std::strcmp(oldName, newName) == 0) return 0;
  AFileSpec from, to;
  if (!PresetLocation(folder, oldName, from) || !PresetLocation(folder, newName, to)) return -1;
  // The rename replaces a preset of the new name in one step, so neither
  // file is lost when it fails.
  const int result = std::rename(from.path().c_str(), to.path().c_str());
  if (result != 0) ReportPresetFailure("renamed", oldName);
  if (editor) editor->ReloadPresetsLists();
  return result;
}
