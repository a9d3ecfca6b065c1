// MemberFactory: makes the members that a scene block's "begin" lines name.
//
// Each member class joins it with its class word, the prefix of its default
// names and a maker; groups are known from the start, later classes register
// as their code is set up. All kinds draw their default names from one
// process-wide counter, so numbers never repeat while the process lives.
#pragma once

class Scene;
class SceneMember;

class MemberFactory {
 public:
  using Maker = SceneMember* (*)(Scene* scene, const char* name);
  static constexpr int kMaxWord = 63;

  // Enters a class word (at most kMaxWord bytes) with the prefix of its
  // default names; registering a word again replaces it. 0, or -1 for a
  // word or prefix that is too long or a missing maker.
  static int registerClass(const char* classWord, const char* namePrefix, Maker maker);
  static bool knows(const char* classWord);
  // A new member of the class in the scene under the next default name
  // (the prefix directly followed by the number); none for an unknown word.
  static SceneMember* make(Scene* scene, const char* classWord);
  // The next number of the shared counter: 1 for the first member made.
  static long long nextNumber();
};
