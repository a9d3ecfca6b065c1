/*
 * Finds the objects of a scene that use shadow catcher or matte materials, words a message about
 * them and turns the user's answer into a decision for the render. One walk over objects and their
 * materials feeds the message builder, which gathers object names and material kinds together. An
 * empty message means that nothing was found, and then no alert is raised.
 */
#include "render/driver/TorvaRendererGLWarning.h"

#include <cstring>

#include "core/BoundedText.h"
#include "core/UserAlerts.h"
#include "materials/MaterialX.h"
#include "scene/Object.h"
#include "scene/SceneX.h"
#include "scene/SurfaceMaterial.h"

namespace {

// The objects the message names, the rest standing as "...".
constexpr int kNamedObjects = 4;

// Materials are looked up by name; one that is missing or of another class counts as supported.
// The scene must not be null, which the loop below ensures. The results are string literals, so
// callers may keep the pointers.
const char* unsupportedKind(SceneX* scene, const NameTag& tag) {
  const auto* material = dynamic_cast<const SurfaceMaterial*>(scene->material(tag.name()));
  if (!material) return nullptr;
  switch (material->materialStyle()) {
    case MaterialX::SHADOW_CATCHER: return "Shadow Catcher";
    case MaterialX::MATTE: return "Matte";
    default: return nullptr;
  }
}

// Calls visit(object, kind) for every material of every object that the
// render cannot show, in the scene's order.
template <class Visit>
void forEachUnsupported(SceneX* scene, Visit visit) {
  for (int i = 0; scene && i < scene->objectCount(); ++i) {
    auto* object = dynamic_cast<Object*>(scene->object(i));
    qrArrayClass<NameTag>* list = object ? object->materials(true) : nullptr;
    for (int m = 0; list && m < list->count; ++m)
      if (const char* kind = unsupportedKind(scene, list->data[m])) visit(object, kind);
  }
}

}  // namespace

void unsupportedMaterialsMessage(SceneX* scene, BoundedText& out) {
  out.clear();
  // The kinds met, in the order first met (there are two).
  const char* kinds[2] = {};
  int kindCount = 0, objectCount = 0;
  const Object* last = nullptr;
  forEachUnsupported(scene, [&](const Object* object, const char* kind) {
    // An object with two such materials is visited twice in a row, so comparing with the last one
    // is enough to count it once.
    if (object != last) {
      if (objectCount == 0)
        out.append("Some objects have unsupported material types for High Quality GL Renders.\r\rObjects: ");
      if (objectCount < kNamedObjects) out.append("%s%s", objectCount > 0 ? ", " : "", object->name());
      // The fifth object adds the dots; the count then moves past four, so a sixth adds nothing.
      if (objectCount == kNamedObjects) out.append(", ...");
      ++objectCount;
      last = object;
    }
    bool known = false;
    for (int k = 0; k < kindCount; ++k) known = known || std::strcmp(kinds[k], kind) == 0;
    if (!known && kindCount < 2) kinds[kindCount++] = kind;
  });
  if (objectCount == 0) return;
  out.append("\r\rMaterial types: ");
  for (int k = 0; k < kindCount; ++k) out.append("%s%s", k > 0 ? ", " : "", kinds[k]);
}

eHiQGLWarningAnswer warnOfUnsupportedMaterials(SceneX* scene, bool interactive) {
  char text[1024];
  BoundedText message(text, sizeof text);
  unsupportedMaterialsMessage(scene, message);
  if (message.length() == 0) return eHiQGLWarningAnswer::kGoOn;
  // Nobody there to answer: the render goes on, as with "OK".
  const UserAlertMessage alert{text,     eUserAlertStyle::kCaution, "Don't show again", "OK",
                               "Cancel", eUserAnswer::kButton2};
  // Any answer but the first and third buttons goes on. "Don't show again" is only returned, not
  // remembered here.
  switch (interactive ? UserAlerts::show(alert) : UserAlerts::report(alert)) {
    case eUserAnswer::kButton1: return eHiQGLWarningAnswer::kDontShowAgain;
    case eUserAnswer::kButton3: return eHiQGLWarningAnswer::kCancel;
    default: return eHiQGLWarningAnswer::kGoOn;
  }
}
