// AnimRefs: how the animation records name their members.
//
// Records never hold member pointers: each reference is a NameTag into the
// scene's member registry, so renames carry over through forwarding and a
// deleted member simply stops resolving. These helpers make such tags and
// resolve them to the member of the kind a reference expects.
#pragma once

#include "core/NameTag.h"

class CommandIO;
class Camera;
class DAGNode;
class Group;
class Object;
class Scene;
class SceneMember;
struct Vector3;

namespace animrefs {

// The placeholder of a reference that names nothing: "unnamed" in the
// default registry, never resolving.
NameTag unnamed();
// A reference to the member under its current name in its own scene's
// registry; the placeholder for null.
NameTag to(SceneMember* member);
// A reference by name in a scene's registry (a forward reference when no
// member bears the name yet).
NameTag byName(Scene* scene, const char* name);

// Whether a member of the scene bears the name.
bool isTaken(Scene* scene, const char* name);
// The member the reference leads to now, or null.
SceneMember* member(const NameTag& tag);
Object* object(const NameTag& tag);
Group* group(const NameTag& tag);
// A camera or a light: the members a camera record may animate.
DAGNode* cameraNode(const NameTag& tag);
Camera* camera(const NameTag& tag);
DAGNode* node(SceneMember* member);

// Writes `keyword "value"` with the member's name, or its index in the
// scene's list when the stream writes numbered references and the index is
// known (index >= 0).
void writeRef(CommandIO& io, const char* keyword, const char* name, int index);

// The scene's object of that name; when there is none and the stream
// reads numbered references (a preset), a placeholder parametric object of
// that name that stands for the object of that index; else null.
Object* objectOrPlaceholder(CommandIO& io, Scene* scene, const char* name);

// The root of the member's scene graph, by name, for re-parenting.
NameTag rootTag(Scene* scene);
// Puts the node under `parent` keeping its world placement; a node already
// there is left alone (its transform untouched).
void moveUnder(DAGNode* child, DAGNode* parent);
void moveToRoot(DAGNode* child);

// True when every component is a finite number.
bool isFinite(double x, double y, double z);
// Reads three numbers; -1 (the target unchanged) when one is missing or not
// finite, so that no NaN or infinity reaches a transform.
int readFiniteVector(CommandIO& io, Vector3* out);
int readFiniteNumber(CommandIO& io, double* out);

// The member's index in its scene's object or camera list, or -1.
int objectIndex(Scene* scene, const SceneMember* member);
int cameraIndex(Scene* scene, const SceneMember* member);

}  // namespace animrefs
