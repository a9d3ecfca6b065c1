// The road from a time to a posed scene: evaluating every track, the host
// camera's samples, the renderers' leave-out flags, manual moves turned
// into pose tweaks and the recalculation of segment caches.
#include "animation/AnimGlobals.h"
#include "animation/AnimPose.h"
#include "animation/AnimTrack.h"
#include "animation/AnimTrackSegment.h"
#include "animation/AnimTransition.h"
#include "app/TorvaApp.h"
#include "core/Diagnostics.h"
#include "app/TorvaOptionsWindow.h"
#include "app/cameras/TorvaCameraManager.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/tracks/TorvaAnimEditorLink.h"
#include "app/tracks/TorvaTrackManager.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/Camera.h"
#include "scene/Group.h"
#include "scene/Object.h"
#include "scene/SceneX.h"
#include "ui/toolkit/qrAlert.h"

namespace {

// Asked when only the camera was moved while its track has no pose to take the change; the other
// text covers moved objects, for which there is no offline choice.
constexpr char kTakeOfflineQuestion[] =
    "Take the Camera Offline, or move the Time Marker over the Pose you want to change, then make adjustments.";
constexpr char kPosesOnlyWarning[] =
    "Object positions can only be adjusted at Poses. Move the Time Marker over the Pose you want to change, then "
    "make adjustments.";

// Prefers the camera manager's scene camera and falls back to the first camera of the scene. The
// result may be null, so callers have to test it.
Camera* viewedCamera(TorvaApp& app, SceneX* scene) {
  if (TorvaCameraManager* cameras = app.GetCameraManager())
    if (Camera* camera = cameras->GetSceneCamera()) return camera;
  return scene ? dynamic_cast<Camera*>(scene->camera(0)) : nullptr;
}

}  // namespace

bool TorvaTrackManager::Standalone() { return TorvaSceneManager::IsStandaloneApplication(); }

bool TorvaTrackManager::CameraOffline() const {
  TorvaSceneManager* manager = app.GetSceneManager();
  // Without a scene manager the camera counts as online. A true result therefore proves that the
  // manager exists, which RecalcAllSegments relies on.
  return manager && manager->GetCameraOffline();
}

// Limits the time to the animation range, stores the current frame, chooses who drives the camera
// and then evaluates the tracks. Most edits in this class end here, so that the scene matches the
// segments again. The host's camera and background follow the tracks and are skipped in standalone
// use.
int TorvaTrackManager::SetFrame(double time) {
  SceneX* scene = Scene();
  AnimGlobals* timing = Timing();
  if (timing) {
    if (time < timing->getFrameStart()) time = timing->getFrameStart();
    if (time > timing->getFrameEnd()) time = timing->getFrameEnd();
  }
  // Tracks are evaluated at the exact time, while the current frame and the host's samples use the
  // whole number: at 12.5 the tracks see 12.5 and the host camera uses sample 12.
  const int frame = static_cast<int>(time);
  SetCurrFrame(frame);
  const bool offline = CameraOffline();
  const bool followHost = !Standalone() && hostCamera && !offline;
  Camera* camera = viewedCamera(app, scene);
  // Only a camera the host's samples drove goes back to orbiting: a scene's
  // own camera keeps the mode its file gives it.
  if (camera && followHost) {
    camera->setCameraMode(Camera::TRANSFORM);
    hostDrivenCamera = camera;
  } else if (camera && camera == hostDrivenCamera) {
    camera->setCameraMode(Camera::ORBIT);
    hostDrivenCamera = nullptr;
  }
  // The camera track is left out both when the host supplies the camera and when the camera is
  // offline; evaluating it would overwrite the position that either of them holds.
  const bool skipCameraTrack = offline || (!Standalone() && hostCamera);
  for (int t = 0; scene && t < scene->animTrackCount(); ++t) {
    AnimTrack* track = TrackAt(t);
    if (!track || (skipCameraTrack && track->trackType == AnimTrack::kCameraTrack)) continue;
    track->evaluate(time);
  }
  if (Standalone()) return 0;
  // Comes after the track loop, so the host's sample has the last word on the camera for this
  // frame.
  if (followHost) EvaluateRemoteCamera(frame, camera);
  if (replaceBg && hostLayerBackground && hostLayerBackground()) replaceBg(replaceBgData, frame);
  return 0;
}

// Sets for each object whether renderers leave it out, and returns the number of scene objects, or
// 0 without a scene. Objects without a track are never left out here.
int TorvaTrackManager::SetStatusFlagsForRendering() {
  SceneX* scene = Scene();
  if (!scene) return 0;
  bool second = false;
  const bool soloing = AnyTrackSolo(second);
  const int count = scene->objectCount();
  for (int i = 0; i < count; ++i) {
    auto* object = dynamic_cast<Object*>(scene->object(i));
    if (!object) continue;
    // Cleared first, so a flag from an earlier call does not outlast a change of the track's
    // state.
    object->setStatus(0, DAGNode::kNotRendered);
    AnimTrack* track = GetAnimTrackOf(object, nullptr);
    // The solo value matters only while some track is soloing; otherwise vis alone decides.
    if (track && (track->vis == 1 || (soloing && track->solo == 1))) object->setStatus(1, DAGNode::kNotRendered);
  }
  return count;
}

// Standalone use forces the flag off, so SetFrame leaves the camera to the scene's own track
// there.
void TorvaTrackManager::SetHasRemoteCamera(bool on) { hostCamera = Standalone() ? false : on; }

void TorvaTrackManager::AddRemoteCameraSizes(int width, int height, double pixelAspect) {
  hostWidth = width;
  hostHeight = height;
  hostPixelAspect = pixelAspect;
}

// Adds one sample to two parallel arrays whose index is the frame number. Samples must therefore
// arrive in frame order starting at 0, and ClearRemoteCamera has to run before a new series. A
// null camera adds nothing, so the samples after it land one frame earlier.
void TorvaTrackManager::AddRemoteCamera(Camera* camera) {
  if (!camera) return;
  hostFieldsOfView.add(camera->getFieldOfView());
  hostMatrices.add(camera->localTransform().matrix());
}

void TorvaTrackManager::ClearRemoteCamera() {
  // Both counts are reset together because EvaluateRemoteCamera checks only the matrix count
  // before reading the same index from both arrays. The stored render size is kept.
  hostFieldsOfView.count = 0;
  hostMatrices.count = 0;
  hostCamera = false;
}

void TorvaTrackManager::EvaluateRemoteCamera(int frame, Camera* camera) {
  // The front end samples up to the last frame minus one: a frame past the
  // samples takes the last one rather than whatever the camera held.
  if (!camera || frame < 0 || hostMatrices.count == 0) return;
  // With 100 samples the valid indexes are 0 to 99, so frame 100 uses sample 99.
  if (frame >= hostMatrices.count) frame = hostMatrices.count - 1;
  // The render size and pixel aspect come from the host, and the viewer's own aspect settings are
  // neutralised so that they do not distort the host's framing.
  if (TorvaRenderer* renderer = app.GetRenderer()) {
    renderer->GetViewerParams().frameAspect = 0;
    renderer->SetRenderPixelAspectRatio(static_cast<float>(hostPixelAspect));
    renderer->SetViewerPixelAspectRatio(1.0f);
    renderer->SetRenderSize(hostWidth, hostHeight);
  }
  if (TorvaCameraManager* cameras = app.GetCameraManager()) cameras->SetAspectRatio(0, 0);
  camera->setCameraMode(Camera::TRANSFORM);
  camera->localTransform().setMatrix(hostMatrices.data[frame]);
  // A sample holds only a matrix and a field of view, so projection and border get fixed values
  // here instead of keeping whatever the camera had before.
  camera->setProjectionType(Camera::PERSPECTIVE);
  camera->setUnderScanBorder(0.0);
  camera->setFieldOfView(hostFieldsOfView.data[frame]);
}

// The data pointer is stored as it is and handed to the callback on later SetFrame calls, so it
// must stay valid while the callback is set. A null callback also drops the pointer.
void TorvaTrackManager::SetReplaceBgImage(ReplaceBgFn callback, void* data) {
  replaceBg = callback;
  replaceBgData = callback ? data : nullptr;
}

bool TorvaTrackManager::IsCameraTrackLocked() const {
  if (Standalone()) return false;
  AnimTrack* first = RowCount() > 0 ? RowTrack(0) : nullptr;
  return first && first->trackType == AnimTrack::kCameraTrack && first->lock != 1;
}

bool TorvaTrackManager::AnythingHaveTweaks() const {
  for (int t = 0; t < GetNumTracks(); ++t)
    if (AnimTrack* track = TrackAt(t); track && track->anythingHaveTweaks()) return true;
  return false;
}

bool TorvaTrackManager::AnyObjectsHaveTweaks(qrArrayClass<Object*>& objects) const {
  for (int t = 0; t < GetNumTracks(); ++t)
    if (AnimTrack* track = TrackAt(t); track && track->anyObjectsHaveTweaks(objects)) return true;
  return false;
}

namespace {

// Only objects can match, as groups, cameras and other members fail the cast. The row starts at
// -1, so a lookup that sets none cannot equal a real row.
bool isOnRow(const TorvaTrackManager& tracks, SceneMember* member, int row) {
  int at = -1;
  auto* object = dynamic_cast<Object*>(member);
  return object && tracks.GetTrackOf(object, &at) && at == row;
}

}  // namespace

// Stores what was moved by hand in the pose at the current frame. For each row it decides whether
// the track takes part, finds the segment, and gives a pose the list of members. An explicit
// members list overrides both the selection and the everything flag. With warn set, a track that
// has segments but no pose at this point leads to a question or an alert.
int TorvaTrackManager::CalculateTweakTransforms(bool camera, bool objects, bool everything,
                                                qrArrayClass<SceneMember*>* members,
                                                qrArrayClass<Transform>* transforms, bool warn) {
  SceneX* scene = Scene();
  // An offline camera is not tied to its track, so nothing is stored. This ends the whole call,
  // including the objects part when both flags are set.
  if (camera && CameraOffline()) return 0;
  bool warned = false;
  bool tookPart = false;
  const int frame = GetCurrFrame();
  const int rows = editor ? RowCount() : GetNumTracks();
  for (int row = 0; scene && row < rows; ++row) {
    AnimTrack* track = RowTrack(row);
    if (!track) continue;
    // Light tracks take part whatever the flags say; camera and object tracks depend on their own
    // flag.
    bool takesPart = track->trackType == AnimTrack::kLightTrack;
    if (track->trackType == AnimTrack::kCameraTrack) takesPart = camera;
    if (track->trackType == AnimTrack::kObjectTrack && objects) {
      if (members) {
        for (int i = 0; !takesPart && i < members->count; ++i) takesPart = isOnRow(*this, members->data[i], row);
      } else {
        for (int i = 0; !takesPart && i < scene->selectedCount(); ++i) {
          SceneMember* m = scene->selected(i);
          // A selected group makes every object track take part, because its members are not
          // looked up by row here.
          takesPart = dynamic_cast<Group*>(m) != nullptr || isOnRow(*this, m, row);
        }
      }
    }
    if (!takesPart) continue;
    tookPart = true;
    int index = -1;
    AnimTrackSegment* segment = track->findSegment(frame, &index);
    // Between segments the nearest one in one direction is tried first and then the other. The
    // index is updated along with it, so the recalculation below hits the segment that was
    // actually changed.
    if (!segment && track->getSegmentCount() > 0) {
      segment = track->findClosestSegment(frame, true, &index);
      if (!segment) segment = track->findClosestSegment(frame, false, &index);
    }
    if (auto* pose = dynamic_cast<AnimPose*>(segment)) {
      // Apart from camera tracks, nothing is stored while the scene has no selection, even if a
      // members list was passed.
      if (track->trackType != AnimTrack::kCameraTrack && scene->selectedCount() == 0) continue;
      qrArrayClass<SceneMember*> list;
      if (members) {
        list = *members;
      } else if (!everything) {
        for (int i = 0; i < scene->selectedCount(); ++i) list.add(scene->selected(i));
      } else if (track->trackType == AnimTrack::kCameraTrack) {
        for (int i = 0; i < scene->cameraCount(); ++i) list.add(scene->camera(i));
      } else {
        for (int i = 0; i < scene->objectCount(); ++i) list.add(scene->object(i));
        for (int i = 0; i < scene->groupCount(); ++i) list.add(scene->group(i));
      }
      pose->calculateTweakTransforms(frame, list, transforms);
      // The tweaks changed the pose, so its cache and those of the smoothing transitions are out
      // of date before the next evaluation.
      RecalcSegment(track, index);
      continue;
    }
    // One message per call is enough, however many tracks lack a pose, and an empty track gives no
    // reason for one.
    if (!warn || warned || (segment == nullptr && track->getSegmentCount() == 0)) continue;
    warned = true;
    if (camera && !objects) {
      if (editor) editor->StopPlaying();
      // Going offline lets the moved camera stay: SetFrame then skips the camera track. The call
      // returns at once, leaving the remaining rows alone. On Cancel the loop goes on, and the
      // final SetFrame evaluates the camera track again.
      if (Ask(nullptr, kTakeOfflineQuestion, "Take Offline", "Cancel") == 1) {
        if (TorvaSceneManager* manager = app.GetSceneManager()) manager->ResetSavedCameraCache();
        if (app.optionsWindow)
          app.optionsWindow->SetCameraOffline(true);
        else if (TorvaSceneManager* manager = app.GetSceneManager())
          manager->SetCameraOffline(true);
        SetFrame(GetCurrFrame());
        return 0;
      }
    } else {
      Alert(kPosesOnlyWarning);
    }
  }
  // With no track taking part nothing moved: the scene stays as it is.
  if (tookPart) SetFrame(GetCurrFrame());
  return 0;
}

namespace {

// Marks the segment (none for -1) and every transition that smooths on its
// own for recalculation.
void markForRecalc(AnimTrack* track, int index) {
  if (AnimTrackSegment* segment = track->getSegment(index)) segment->cacheDirty = true;
  for (int s = 0; s < track->getSegmentCount(); ++s)
    if (auto* transition = dynamic_cast<AnimTransition*>(track->getSegment(s)); transition && transition->doAutoSmooth)
      transition->cacheDirty = true;
}

}  // namespace

// Marks first and calculates afterwards, so the calculation sees the dirty flags. A change to
// segment 2 also renews a smoothing transition at index 7, since all such transitions are marked.
// An index of -1 marks only those transitions. Returns -1 without a track.
int TorvaTrackManager::RecalcSegment(AnimTrack* track, int index) {
  if (!track) return -1;
  markForRecalc(track, index);
  track->calculateCache(-1);
  return 0;
}

int TorvaTrackManager::RecalcSegment(TorvaTrackControl* lane, int index) {
  return RecalcSegment(LaneTrack(lane), index);
}

// Marks every segment of one lane, or of all tracks when lane is null, and calculates again. The
// camera is restored before the final SetFrame, which skips the camera track while offline and so
// leaves it in place.
int TorvaTrackManager::RecalcAllSegments(TorvaTrackControl* lane) {
  SceneX* scene = Scene();
  TorvaSceneManager* manager = app.GetSceneManager();
  const bool offline = CameraOffline();
  Camera* first = scene ? dynamic_cast<Camera*>(scene->camera(0)) : nullptr;
  // Recalculating evaluates the camera track: an offline camera keeps its place.
  if (offline && first) manager->RememberOfflineCamera(first);
  if (lane) {
    if (AnimTrack* track = LaneTrack(lane)) {
      for (int s = 0; s < track->getSegmentCount(); ++s) track->getSegment(s)->cacheDirty = true;
      RecalcSegment(track, -1);
    }
  } else {
    for (int t = 0; scene && t < scene->animTrackCount(); ++t) {
      AnimTrack* track = TrackAt(t);
      if (!track) continue;
      for (int s = 0; s < track->getSegmentCount(); ++s) track->getSegment(s)->cacheDirty = true;
      track->calculateCache(-1);
      RecalcSegment(track, -1);
    }
  }
  if (offline && first) manager->RestoreOfflineCamera(first);
  // The scene stands at the current frame again, as its loaders and editors
  // expect after a recalculation.
  SetFrame(GetCurrFrame());
  return 0;
}

// Walks forward from the first frame to the nearest pose and evaluates it at its own start.
// Transitions are stepped over by going on from the frame after their end: with a transition from
// 10 to 19 and a pose at 20, a search from 10 continues at 20 and stops there. Without a later
// pose nothing happens.
int TorvaTrackManager::ResetIfNecessary(TorvaTrackControl* lane, int first, int) {
  AnimTrack* track = LaneTrack(lane);
  if (!track) return 0;
  int frame = first;
  int index = -1;
  for (AnimTrackSegment* segment = track->findClosestSegment(frame, false, &index); segment;
       segment = track->findClosestSegment(frame, false, &index)) {
    if (auto* pose = dynamic_cast<AnimPose*>(segment)) {
      pose->evaluate(pose->getFrameStart(), true);
      break;
    }
    frame = segment->getFrameEnd() + 1;
  }
  return 0;
}

// Passes the edited object to the poses of every track, because any of them may hold data about
// it. Transitions are skipped, and no recalculation is started here.
int TorvaTrackManager::ResetEditedTextObject(Object* object, Transform& transform, bool clearTweak,
                                             bool recenterGroup) {
  SceneX* scene = Scene();
  for (int t = 0; scene && object && t < scene->animTrackCount(); ++t) {
    AnimTrack* track = TrackAt(t);
    for (int s = 0; track && s < track->getSegmentCount(); ++s)
      if (auto* pose = dynamic_cast<AnimPose*>(track->getSegment(s)))
        pose->resetEditedTextObject(object, transform, clearTweak, recenterGroup);
  }
  return 0;
}

// Returns the animation's last frame or the end of the longest track, whichever is later: with an
// end of 100 and a track running to 130 the result is 130. Only the last segment of each row is
// read, which relies on segments being in time order; an empty track yields null and is ignored.
int TorvaTrackManager::GetFarthestFrame() const {
  const int last = GetFrameEnd();
  if (!editor) return last;
  int farthest = last;
  for (int row = 0; row < RowCount(); ++row) {
    AnimTrack* track = RowTrack(row);
    AnimTrackSegment* tail = track ? track->getSegment(track->getSegmentCount() - 1) : nullptr;
    if (tail && tail->getFrameEnd() > farthest) farthest = tail->getFrameEnd();
  }
  return farthest;
}

int TorvaTrackManager::RemoveEmptyGroups() {
  for (int t = 0; t < GetNumTracks(); ++t)
    if (AnimTrack* track = TrackAt(t)) track->removeEmptyGroups();
  return 0;
}

// An installed hook answers first, even in quiet use; after it comes the quiet default and only
// then a real dialog. The result is the button number, with 1 for the first, so callers should put
// the action that may run unattended on button1.
long TorvaTrackManager::Ask(qrWindow* parent, const char* message, const char* button1, const char* button2) const {
  if (ask) return ask(parent, message, button1, button2);
  // No question in non-interactive use: the operation goes on.
  if (app.IsQuiet()) return 1;
  return qrAlert::ShowAlert(parent, message, button1, button2, nullptr, qrAlert::eAlertPlain);
}

long TorvaTrackManager::Ask3(qrWindow* parent, const char* message, const char* button1, const char* button2,
                             const char* button3) const {
  // Follows the same order as Ask but has its own hook, so installing only the two-button hook
  // does not catch these questions.
  if (ask3) return ask3(parent, message, button1, button2, button3);
  if (app.IsQuiet()) return 1;
  return qrAlert::ShowAlert(parent, message, button1, button2, button3, qrAlert::eAlertPlain);
}

void TorvaTrackManager::Alert(const char* message) const {
  // Messages share the hook used by Ask, with a single button and the answer ignored.
  if (ask) {
    ask(nullptr, message, "OK", nullptr);
    return;
  }
  // The message is passed as an argument and not as the format, because it can contain a track
  // name with a percent sign.
  if (app.IsQuiet())
    Diagnostics::report("%s", message);
  else
    qrShowAlert(message);
}
