#pragma once

#include "geometry/MeshPolygon.h"

class ObjDB;

// Cuts every polygon of source into the cells of the grid of the given cell
// size and origin and adds the pieces to destination; lines and points are
// not copied. Returns 0.
int tile3d(const ObjDB& source, ObjDB& destination, Vector3 size, Vector3 origin);

// The callback of tile3d: adds the piece to the ObjDB given as context, every
// corner as new entries of its own.
void addPolygon(void* context, const MeshPolygon& piece);
