// Helpers of the profile, style and text block tests: outlines made from
// point lists, and one member read from its block lines.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "geometry/InputProfile2.h"
#include "scene/SceneX.h"
#include "tests/scene/SceneTestKinds.h"

namespace profiletest {

// A closed outline of straight pieces through the points (the first point
// is repeated at the end).
inline CompositeCurve2 loop(std::initializer_list<Vector2> pts) {
  Curve2 c;
  c.flags = Curve2::kClosed;
  for (const Vector2& p : pts) c.appendPoint(p);
  c.appendPoint(*pts.begin());
  c.computeLength();
  CompositeCurve2 o;
  o.closed = CompositeCurve2::kClosed;
  o.curves.add(c);
  return o;
}

inline CompositeCurve2 square(double x, double y, double side) {
  return loop({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}});
}

inline void add(InputProfile2& outline, const CompositeCurve2& c) { outline.outlines.add(c); }

// Reads "begin <word>", a name line, the lines and "end <word>" into the
// scene and answers the member of that name; messages, when given, receive
// what the read reported (otherwise each one fails the test).
template <typename T>
T* readMember(SceneX& scene, const std::string& word, const std::string& name, const std::string& lines,
              std::vector<std::string>* messages = nullptr) {
  std::vector<std::string> own;
  scenetest::readScene(scene, "begin " + word + "\nname \"" + name + "\"\n" + lines + "end " + word + "\n",
                       messages ? messages : &own);
  for (const std::string& m : own) ADD_FAILURE() << m;
  return dynamic_cast<T*>(scene.memberData(name.c_str()));
}

// Writes every member of the scene and reads the text into `again`; each
// message of the read fails the test. Answers the text.
inline std::string reread(SceneX& scene, SceneX& again) {
  scene.saveAll = true;
  const std::string text = scenetest::writeScene(scene);
  std::vector<std::string> messages;
  EXPECT_EQ(scenetest::readScene(again, text, &messages), 0) << text;
  for (const std::string& m : messages) ADD_FAILURE() << m;
  return text;
}

inline bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace profiletest
