// What the four swatch kinds share of making names, copying their member
// into a scene and reading and writing their records.
#pragma once

#include <cstring>
#include <memory>

#include "app/TorvaApp.h"
#include "app/styles/TorvaStyleList.h"
#include "core/CommandEnabler.h"
#include "scene/SceneMember.h"

class CommandIO;
class NameTag;
class Registry;
class Scene;
class SceneX;
class TorvaStyle;

namespace swatchrecord {

SceneX* AsSceneX(Scene* scene);

// A name for a new swatch: unique in the scene from `base` ("New
// Material."), made legal as a file name, and made unique again when the
// legal name is taken. out holds SceneMember::kNameSize bytes.
void NewSwatchName(Scene* scene, const char* base, char* out);
// Makes the name (SceneMember::kNameSize bytes) legal as a file name, then
// unique in the scene when the legal name is taken.
void MakeLegalAndUnique(Scene* scene, char* name);
// That name registered in the registry (the scene's when null).
NameTag NewSwatchTag(Scene* scene, const char* base, Registry* registry = nullptr);

// The source member put into the scene by `mode` under `name` (`fallback`
// when name is null or empty), locked. Throws a member-missing Failure when
// there is nothing to copy, an allocation Failure when the copy fails.
SceneMember* CopyIntoScene(Scene* scene, SceneMember* source, const char* name, const char* fallback, int mode);
// The member itself when it is the scene's, else its copy (same name, by
// `mode`); locked. Throws a member-missing Failure without a member, an
// allocation Failure when the copy fails.
SceneMember* AdoptIntoScene(Scene* scene, SceneMember* member, int mode);

// The bin of the current application's manager of a kind (null without).
template <class Manager>
auto AppBin(std::unique_ptr<Manager> TorvaApp::*manager) -> decltype(std::declval<Manager>().bin) {
  TorvaApp* app = GetApp();
  return app && app->*manager ? (app->*manager)->bin : nullptr;
}

// Removes (and destroys) every swatch of that name from the bin.
template <class T>
void RemoveNamedSwatches(TorvaStyleList<T>* bin, const char* name) {
  if (!bin || !name) return;
  while (T* old = bin->GetNamedStyle(name)) bin->DeleteItem(old);
}
// Adds a swatch read from a record to its bin at the first free cell.
template <class T>
void AddReadSwatch(TorvaStyleList<T>* bin, T* swatch) {
  if (bin) bin->AddStyle(swatch, -2, -2);
}

// Writes the payload scene `sceneName` holding a copy of the member (with
// what it refers to), every member written. The stream's status.
int WritePayload(CommandIO& io, const char* sceneName, SceneMember* member);
// Writes "Description" with the text as a quoted token.
void WriteDescription(CommandIO& io, const char* text);

// The class word after "begin"; -1 with the stream's message unless it is
// "SceneX".
int ReadSceneWord(CommandIO& io);
// Reads a scene block (after its "begin SceneX" line) into the scene,
// which keeps its own name. 0, or -1 when a line fails or the data ends
// inside the block.
int ReadPayloadInto(CommandIO& io, SceneX* scene);
// A quoted name of at most 255 characters into out; -1 when there is none.
int ReadName(CommandIO& io, char (&out)[SceneMember::kNameSize]);
// A description: the text when it has at most 254 characters, else null
// (the line still succeeds). -1 when there is no text.
int ReadDescription(CommandIO& io, char (&out)[CommandEnabler::kDisplayableNameSize], bool* fits);
// The "end" keyword: the class word must be the object's class name; then
// the object leaves the stream's stack.
int EndCommand(CommandIO& io, CommandEnabler* object);
// The "begin" keyword of the kinds that read their payload into their own
// scene.
int BeginPayloadCommand(CommandIO& io, CommandEnabler* object);

// The member of a kind of that name in a scene, or none.
using MemberLookup = SceneMember* (*)(Scene& scene, const char* name);
// The "Name" keyword's binding: reads the name and binds the swatch's tag to
// the member `find` gives; -1 with the stream's message when there is none.
int BindMember(CommandIO& io, TorvaStyle* swatch, MemberLookup find, const char* kind);
// The "Name" keyword of a kind that stands for a member: binds it, then
// offers the swatch to the bin of the application's manager of its kind.
template <class T, class Manager>
int BindAndOffer(CommandIO& io, CommandEnabler* object, MemberLookup find, const char* kind,
                 std::unique_ptr<Manager> TorvaApp::*manager) {
  auto* swatch = static_cast<T*>(object);
  if (BindMember(io, swatch, find, kind) != 0) return -1;
  AddReadSwatch(AppBin(manager), swatch);
  return 0;
}
// "Name" (given), "begin" and "end".
void RegisterMemberSwatchCommands(CommandEnabler& prototype, CommandEnabler::Handler name);
// The record of a kind that stands for a member: the base part, then the
// payload; -1 and nothing written without a member.
int WriteRecord(const TorvaStyle& swatch, CommandIO& io, SceneMember* member, const char* sceneName);

// The "Description" keyword of the kinds that keep one.
template <class T>
int DescriptionCommand(CommandIO& io, CommandEnabler* object) {
  char text[CommandEnabler::kDisplayableNameSize];
  bool fits = false;
  if (ReadDescription(io, text, &fits) != 0) return -1;
  if (fits) static_cast<T*>(object)->SetDescription(text);
  return 0;
}
// A description kept when it has at most 254 characters.
inline void CopyDescription(char (&to)[256], const char* text) {
  if (text && std::strlen(text) <= 254) std::strcpy(to, text);
}

}  // namespace swatchrecord
