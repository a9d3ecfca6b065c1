#include "render/driver/TorvaRendererGLWarning.h"

#include <string>
#include <vector>

#include "core/UserAlerts.h"
#include "materials/MaterialX.h"
#include "scene/Object.h"
#include "scene/SceneX.h"
#include "scene/SurfaceMaterial.h"

namespace {

// Joined by ", "; past four names the list ends with "...".
std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i == 4) return out + ", ...";
    if (i > 0) out += ", ";
    out += names[i];
  }
  return out;
}

const char* unsupportedKind(SceneX* scene, const NameTag& tag) {
  const auto* material = dynamic_cast<const SurfaceMaterial*>(scene->material(tag.name()));
  if (!material) return nullptr;
  switch (material->materialStyle()) {
    case MaterialX::SHADOW_CATCHER: return "Shadow Catcher";
    case MaterialX::MATTE: return "Matte";
    default: return nullptr;
  }
}

}  // namespace

std::string unsupportedMaterialsMessage(SceneX* scene) {
  std::vector<std::string> objects, kinds;
  for (int i = 0; scene && i < scene->objectCount(); ++i) {
    auto* object = dynamic_cast<Object*>(scene->object(i));
    qrArrayClass<NameTag>* list = object ? object->materials(true) : nullptr;
    bool named = false;
    for (int m = 0; list && m < list->count; ++m) {
      const char* kind = unsupportedKind(scene, list->data[m]);
      if (!kind) continue;
      if (!named) objects.emplace_back(object->name());
      named = true;
      bool known = false;
      for (const std::string& k : kinds) known = known || k == kind;
      if (!known) kinds.emplace_back(kind);
    }
  }
  if (objects.empty()) return "";
  return "Some objects have unsupported material types for High Quality GL Renders.\r\rObjects: " + joined(objects) +
         "\r\rMaterial types: " + joined(kinds);
}

eHiQGLWarningAnswer warnOfUnsupportedMaterials(SceneX* scene, bool interactive) {
  const std::string text = unsupportedMaterialsMessage(scene);
  if (text.empty()) return eHiQGLWarningAnswer::kGoOn;
  // Nobody there to answer: the render goes on, as with "OK".
  const UserAlertMessage message{text.c_str(), eUserAlertStyle::kCaution, "Don't show again", "OK",
                                 "Cancel",     eUserAnswer::kButton2};
  switch (interactive ? UserAlerts::show(message) : UserAlerts::report(message)) {
    case eUserAnswer::kButton1: return eHiQGLWarningAnswer::kDontShowAgain;
    case eUserAnswer::kButton3: return eHiQGLWarningAnswer::kCancel;
    default: return eHiQGLWarningAnswer::kGoOn;
  }
}
