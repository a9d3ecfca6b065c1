// ExportPasses: the meshes a model writer writes for one object. A
// layer-cycling object (an extruded object whose face outline is a cycling
// profile) is written once per frame of its cycle, every other object once;
// the current cycling frame is the same afterwards as before.
#pragma once

class Object;

// pass(frame) is called for each pass: frame -1 for a plain object, else the
// cycle's frame from 0. Answers the number of passes (0 for none).
template <class Pass>
int forEachExportPass(Object* object, Pass pass);

// Whether the object cycles, and then its frame count.
int exportPassCount(Object* object, bool* cycling);
// Makes the frame current (for the object's next mesh request).
void setExportFrame(int frame);
// The current cycling frame.
int currentExportFrame();

template <class Pass>
int forEachExportPass(Object* object, Pass pass) {
  bool cycling = false;
  const int passes = exportPassCount(object, &cycling);
  if (!cycling) {
    pass(-1);
    return 1;
  }
  struct Restore {
    int frame = currentExportFrame();
    ~Restore() { setExportFrame(frame); }
  } restore;
  for (int frame = 0; frame < passes; ++frame) {
    setExportFrame(frame);
    pass(frame);
  }
  return passes;
}
