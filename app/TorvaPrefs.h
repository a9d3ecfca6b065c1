// TorvaPrefs: the least of the preferences object that the scene API needs
// until the application's preferences are built whole: the number of undo
// steps a scene keeps.
#pragma once

class TorvaPrefs {
 public:
  static constexpr int kDefaultNumUndos = 5;

  int GetNumUndos() const { return numUndos; }
  void SetNumUndos(int n) { numUndos = n; }

 private:
  int numUndos = kDefaultNumUndos;
};
