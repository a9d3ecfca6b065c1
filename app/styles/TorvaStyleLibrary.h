// The swatch library files the four style managers save and append: a
// command-stream text of an optional scene block ("begin SceneX") followed
// by one block per placed swatch, read back by the manager's own "begin"
// keyword. What the managers share of writing, reading and asking about
// name conflicts.
#pragma once

class AFile;
class CommandEnabler;
class CommandIO;
class SceneX;
class TorvaStyle;

namespace styles {

// Writes the manager's saveState into the file through a command stream
// based on the scene. 0, or the stream's failure.
int WriteLibrary(const CommandEnabler& manager, SceneX* scene, AFile& file);
// Reads a library: the manager pushed on a command stream over the scene
// with the file as input; commands are processed while the manager is on
// the stream's stack, input remains and each answers 0. Answers the last
// command's status (0 when the input simply ended).
int ReadLibrary(CommandEnabler& manager, SceneX* scene, AFile& file);

// What a manager's "begin" keyword does with the class word after it.
struct LibraryBlockKinds {
  SceneX* libraryScene = nullptr;     // null: the keyword answers -1
  bool acceptsScene = true;           // "SceneX" reads into the library scene
  const char* swatchClass = nullptr;  // the kind's swatch class name
  // A new empty swatch of the kind on the library scene.
  TorvaStyle* (*newSwatch)(SceneX* libraryScene) = nullptr;
};
// The "begin" keyword of a manager: reads the class word (at most 256
// characters); "SceneX" reads the scene block into the library scene, the
// kind's class name pushes a new swatch that reads its own block; anything
// else answers -1.
int BeginLibraryBlock(CommandIO& io, const LibraryBlockKinds& kinds);

// The name-conflict question of a library read ("Replace old", "Rename
// new", "Ignore new"): answers 2, 4 or 1. In quiet use nothing is shown and
// the answer is 1.
int AskNameConflict(const char* message);

}  // namespace styles
