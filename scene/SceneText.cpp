/*
 * Turns scenes into command-stream text and back through a MemCmdIO working on a memory handle.
 * Both directions close the inner scope, which destroys the stream object, before they dispose of
 * the handle it works on. buildSceneGeometry is separate and calls the nodes only for their side
 * effects.
 */
#include "scene/SceneText.h"

#include <cstring>

#include "core/MemCmdIO.h"
#include "platform/memory/MemoryManager.h"
#include "scene/DAGNode.h"
#include "scene/Object.h"
#include "scene/SceneX.h"

std::string stateText(const CommandEnabler& object, bool wrapped) {
  Handle h = NewHandle(4096);
  if (!h) return "";
  std::string text;
  {
    MemCmdIO io(nullptr);
    io.openOutput(h, 0);
    if (wrapped)
      object.saveWrappedState(io);
    else
      object.saveState(io);
    // The handle is dereferenced only after writing, since a block that grows may move.
    text.assign(*h, static_cast<size_t>(io.outputOffset()));
  }
  DisposeHandle(h);
  return text;
}

std::string sceneText(const SceneX& scene) { return stateText(scene, true); }

int readSceneText(SceneX& scene, std::string text, qrArrayClass<CString>* messages) {
  if (text.find("end SceneX") == std::string::npos) text += "end SceneX\n";
  Handle h = NewHandle(text.size() + 1);
  // Failing to get memory counts as one problem, and the scene is left untouched.
  if (!h) return 1;
  std::memcpy(*h, text.data(), text.size());
  (*h)[text.size()] = '\n';
  int problems = 0;
  {
    MemCmdIO io(nullptr);
    io.openInput(h, 0);
    const size_t first = text.find_first_not_of(" \n");
    // readBlock expects to start after the "begin" line, so its two words are consumed here.
    if (first != std::string::npos && text.compare(first, 12, "begin SceneX") == 0) {
      char token[64];
      io.getToken(token, sizeof token);
      io.getToken(token, sizeof token);
    }
    qrArrayClass<CString> found;
    problems = scene.readBlock(io, messages ? messages : &found);
  }
  DisposeHandle(h);
  return problems;
}

void buildSceneGeometry(SceneX& scene) {
  for (int i = 0; i < scene.objectCount(); ++i)
    if (Object* object = dynamic_cast<Object*>(scene.object(i))) {
      object->geometry(0, nullptr);
      object->geometry(1, nullptr);
      object->worldBounds(0);
    }
  for (int i = 0; i < scene.cameraCount(); ++i)
    if (DAGNode* node = DAGNode::asNode(scene.camera(i))) node->worldMatrix();
  for (int i = 0; i < scene.lightCount(); ++i)
    if (DAGNode* node = DAGNode::asNode(scene.light(i))) node->worldMatrix();
  scene.bounds();
}
