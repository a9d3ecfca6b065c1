// A current application over a scene made after the animation's set-up, so
// that its timing is the animation's, with a camera "dflt_cam".
#pragma once

#include <initializer_list>
#include <memory>

#include "animation/AnimGlobals.h"
#include "animation/AnimTrack.h"
#include "scene/CameraX.h"
#include "tests/app/AppTestSupport.h"

namespace tracktest {

class TrackTest : public apptest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    AnimTrack::registerKind();
    timed = std::make_unique<SceneX>("tracks");
    app.SetScene(timed.get());
    camera = new CameraX(timed.get(), "dflt_cam");
  }
  void TearDown() override {
    app.SetScene(nullptr);
    timed.reset();
    AppTest::TearDown();
  }
  AnimGlobals* timing() { return dynamic_cast<AnimGlobals*>(timed->getAnimGlobals()); }
  ObjectP* object(const char* name) { return AppTest::object(name, timed.get()); }
  int trackCount() const { return timed->animTrackCount(); }
  AnimTrack* track(int i) { return app.trackManager.GetTrack(i); }
  static qrArrayClass<SceneMember*> list(std::initializer_list<SceneMember*> members) {
    qrArrayClass<SceneMember*> out;
    for (SceneMember* m : members) out.add(m);
    return out;
  }
  TorvaTrackManager& tracks() { return app.trackManager; }
  // A new object track over the object, without a pose.
  AnimTrack* trackOf(const char* name, ObjectP* object) {
    auto* made = new AnimTrack(timed.get(), name, AnimTrack::kObjectTrack);
    qrArrayClass<Object*> objects;
    objects.add(object);
    made->setObjectList(objects);
    return made;
  }

  std::unique_ptr<SceneX> timed;
  CameraX* camera = nullptr;
};

}  // namespace tracktest
