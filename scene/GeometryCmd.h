// GeometryCmd: a mesh written into the command stream as a nested block and
// read back, so that a scene file can carry an imported mesh, which has no
// recipe to regenerate it.
//
// The text resembles a Wavefront OBJ file with 0-based indices and keywords
// of its own for elements: "f3", "f4", "fn <count>" polygons, "l2" .. "l4",
// "ln <count>" lines, "p", "pn <count>" points, each followed by the
// element's property and its corners "v", "v/t", "v//n" or "v/t/n".
#pragma once

#include "core/CommandEnabler.h"

class GeometryInterface;

class GeometryCmd : public CommandEnabler {
 public:
  // What the block's owner does when its own "end" line arrives while the
  // block is still open (a block cut short): close the owner as its "end"
  // handler would, the block included.
  using CloseOwner = void (*)(CommandEnabler* owner, CommandIO& io);

  // The longest element a block may describe; a count past it fails the line
  // before anything is read for it.
  static constexpr int kMaxCorners = 1 << 20;

  explicit GeometryCmd(GeometryInterface* target);
  GeometryCmd(GeometryInterface* target, CommandEnabler* owner, CloseOwner close);

  // Only the vertices, texture vertices and normals some element uses,
  // renumbered from 0 in the order of first use, then the elements.
  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  const char* className() const override { return "GeometryCmd"; }

 private:
  void registerGeometryCommands();
  // Reads an element of the type with n corners (n < 0: the count comes
  // first on the line) and adds it when every index is within the mesh.
  static int elementCommand(CommandIO& io, CommandEnabler* object, int type, int n);

  static int vCommand(CommandIO& io, CommandEnabler* object);
  static int vtCommand(CommandIO& io, CommandEnabler* object);
  static int vnCommand(CommandIO& io, CommandEnabler* object);
  static int f3Command(CommandIO& io, CommandEnabler* object);
  static int f4Command(CommandIO& io, CommandEnabler* object);
  static int fnCommand(CommandIO& io, CommandEnabler* object);
  static int l2Command(CommandIO& io, CommandEnabler* object);
  static int l3Command(CommandIO& io, CommandEnabler* object);
  static int l4Command(CommandIO& io, CommandEnabler* object);
  static int lnCommand(CommandIO& io, CommandEnabler* object);
  static int pCommand(CommandIO& io, CommandEnabler* object);
  static int pnCommand(CommandIO& io, CommandEnabler* object);
  static int endCommand(CommandIO& io, CommandEnabler* object);

  GeometryInterface* target;
  CommandEnabler* owner = nullptr;
  CloseOwner closeOwner = nullptr;
};
