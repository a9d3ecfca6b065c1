// The swatch library files the four style managers save and append: a
// command-stream text of an optional scene block ("begin SceneX") followed
// by one block per placed swatch, read back by the manager's own "begin"
// keyword. What the managers share of writing, reading and asking about
// name conflicts.
#pragma once

#include <memory>
#include <new>

#include "app/styles/TorvaStyle.h"
#include "app/styles/StyleManagerSupport.h"
#include "app/styles/TorvaStyleList.h"
#include "core/qrArrayClass.h"
#include "scene/SceneX.h"

class AFile;
class CommandEnabler;
class CommandIO;
class SceneX;

namespace styles {

// Writes the manager's saveState into the file through a command stream
// based on the scene; a scene block written then holds every member of the
// scene. 0, or the stream's failure (also when the file kept not every
// byte).
int WriteLibrary(const CommandEnabler& manager, SceneX* scene, AFile& file);
// Reads a library: the manager pushed on a command stream over the scene
// with the file as input; commands are processed while the manager is on
// the stream's stack, input remains and each answers 0. Answers the last
// command's status (0 when the input simply ended).
int ReadLibrary(CommandEnabler& manager, SceneX* scene, AFile& file);

// One swatch's block of a library: "begin" with the swatch's class name,
// its record, a "Name" line and "end". The record names nothing itself; the
// name line is what binds the swatch read back and adds it to the bin, so
// it comes last, when the swatch's scene holds what it names. A swatch
// whose member is gone (a lighting style without lights) has no block. The
// status of the record.
// What a swatch's library block holds besides its "Name" line: its whole
// record, or (for the kinds whose library has a scene block holding their
// members) the record without its payload scene, which would be read into
// the library scene beside the member already there.
enum class SwatchBlock { kWholeRecord, kNamesItsMember };
int WriteSwatchBlock(CommandIO& io, const TorvaStyle& swatch, SwatchBlock what);
// The blocks of the bin's placed swatches (row and column both 0 or more),
// in list order; the first failing record's status, else 0.
template <class T>
int WritePlacedSwatches(CommandIO& io, const TorvaStyleList<T>& bin, SwatchBlock what) {
  int status = 0;
  for (int i = 0; i < bin.count; ++i) {
    const T* swatch = bin.data[i];
    if (swatch->GetRow() < 0 || swatch->GetCol() < 0) continue;
    const int written = WriteSwatchBlock(io, *swatch, what);
    if (status == 0) status = written;
  }
  return status;
}

// What a manager's "begin" keyword does with the class word after it.
struct LibraryBlockKinds {
  SceneX* libraryScene = nullptr;     // null: the keyword answers -1
  bool acceptsScene = true;           // "SceneX" reads into the library scene
  const char* swatchClass = nullptr;  // the kind's swatch class name
  // A new empty swatch of the kind on the library scene.
  TorvaStyle* (*newSwatch)(SceneX* libraryScene) = nullptr;
  // When given, every swatch the keyword makes is listed here: a block
  // without a usable name line leaves its swatch outside the bin, and the
  // manager destroys such strays after the read (DestroyStrays).
  qrArrayClass<TorvaStyle*>* made = nullptr;
};
// The "begin" keyword of a manager: reads the class word (at most 256
// characters); "SceneX" reads the scene block into the library scene, the
// kind's class name pushes a new swatch that reads its own block; anything
// else answers -1.
int BeginLibraryBlock(CommandIO& io, const LibraryBlockKinds& kinds);

// The answers to a name conflict, as the transfer's conflict callbacks
// take them (bits, so that 16 can mark an answer for every conflict).
enum eNameConflict { kIgnoreNew = 1, kReplaceOld = 2, kRenameNew = 4 };

// The name-conflict question of a library read ("Replace old", "Rename
// new", "Ignore new"): answers kReplaceOld, kRenameNew or kIgnoreNew. In
// quiet use nothing is shown (the message goes to the diagnostics) and the
// answer is kIgnoreNew.
int AskNameConflict(const char* message);

// Destroys the swatches a read made that did not end up in the bin, and
// empties the list.
template <class T>
void DestroyStrays(qrArrayClass<TorvaStyle*>& made, const TorvaStyleList<T>& bin) {
  for (int i = 0; i < made.count; ++i) {
    bool kept = false;
    for (int k = 0; k < bin.count && !kept; ++k) kept = static_cast<TorvaStyle*>(bin.data[k]) == made.data[i];
    if (!kept) delete made.data[i];
  }
  made.count = 0;
}

// A library being read: for as long as it lives the manager's bin and
// library scene give way to a bin and a scene of the read's own (the
// swatches read go into that bin). However the append ends, the manager's
// bin comes back, the swatches no bin took are destroyed, and so are the
// read bin and the library scene.
template <class T>
class LibraryRead {
 public:
  LibraryRead(TorvaStyleList<T>*& bin, SceneX*& libraryScene, qrArrayClass<TorvaStyle*>& made, int columns,
              const char* sceneName = nullptr)
      : bin_(bin), scene_(libraryScene), made_(made), kept_(bin) {
    std::unique_ptr<TorvaStyleList<T>> read(Made(new (std::nothrow) TorvaStyleList<T>(columns)));
    SceneX* scene = Made(sceneName ? new (std::nothrow) SceneX(sceneName) : new (std::nothrow) SceneX());
    delete scene_;
    scene_ = scene;
    read_ = read.release();
    bin_ = read_;
  }
  ~LibraryRead() { End(); }
  LibraryRead(const LibraryRead&) = delete;
  LibraryRead& operator=(const LibraryRead&) = delete;

  // The bin the read filled.
  TorvaStyleList<T>& read() const { return *read_; }
  // The manager's own bin takes its place again (the read goes on living).
  void giveBinBack() { bin_ = kept_; }
  // Ends the read before the scope does (what was read must be gone before
  // the manager's next step).
  void End() {
    if (!read_) return;
    bin_ = kept_;
    DestroyStrays(made_, *read_);
    delete read_;
    read_ = nullptr;
    delete scene_;
    scene_ = nullptr;
  }

 private:
  TorvaStyleList<T>*& bin_;
  SceneX*& scene_;
  qrArrayClass<TorvaStyle*>& made_;
  TorvaStyleList<T>* kept_;
  TorvaStyleList<T>* read_ = nullptr;
};

}  // namespace styles
