// The scene API's pivots and centring: a node's pivot in world space,
// moving objects or a group so that their centre lies at the world origin,
// and recomputing group pivots from their children.
#pragma once

#include "app/api/VeskSceneInit.h"

#include "core/Bounds3.h"
#include "core/Vector3.h"
#include "core/qrArrayClass.h"

class DAGNode;
class Group;
class Object;
class SceneX;

// The node's pivot (its transform's origin) in world space.
Vector3 VeskGetWorldPivot(DAGNode* node);
// Moves the node so that its pivot lands on the world point; the origin
// stays. Answers 0.
int VeskSetWorldPivot(DAGNode* node, const Vector3& point);
// The centre of the objects' world bounds; the bounds go to `box` when given.
Vector3 VeskGetObjectCenter(qrArrayClass<Object*>& objects, Bounds3* box);
// Moves the objects so that their common centre lies at the world origin,
// in x and y only with keepDepth. Answers 0.
int VeskMoveToCenter(qrArrayClass<Object*>& objects, bool keepDepth);
// Moves the group so that the centre of its child objects lies at the world
// origin, in x and y only with keepDepth. Answers 0.
int VeskMoveGroupToCenter(Group* group, bool keepDepth);
// Puts the group's pivot at the centre of its children's world bounds (at
// depth 0 when flat) without moving anything; -1 for a missing group or a
// group without children.
int VeskRecomputeGroupPivot(SceneX* scene, Group* group, bool flat);
// The same for the object set of that number; -1 as well for a number out
// of range or a set the scene does not have.
int VeskRecomputeGroupPivot(SceneX* scene, int setNumber, bool flat);
// The same for every selected group, in selection order. Answers 0.
int VeskRecomputeGroupPivotForSelection(SceneX* scene, bool flat);
