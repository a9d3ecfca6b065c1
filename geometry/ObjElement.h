#pragma once

// One element of an ObjDB. The index runs live in the mesh's pool and hold
// count entries each; a texture or normal run exists only with the full count
// (else it is null). Copying an element shares its runs.
struct ObjElement {
  int type = 0;             // 0 polygon, 1 line, 2 point
  int property = -1;        // material index
  int smoothingGroup = -1;  // as added; makeWireGroups puts the wire group here
  int count = 0;            // corners
  int* vertices = nullptr;
  int* textures = nullptr;
  int* normals = nullptr;
  double distance = -1.0;  // distance from the eye of the last far-to-near sort
};
