// The warning of the high-quality OpenGL render about materials it cannot
// show: shadow catchers and mattes render as plain surfaces there.
#pragma once

#include <string>

class SceneX;

enum class eHiQGLWarningAnswer { kGoOn, kDontShowAgain, kCancel };

// The warning's text for the scene, or "" when no object uses such a
// material: the objects that do (four at most, then "...") and the kinds
// met, in the order first met.
std::string unsupportedMaterialsMessage(SceneX* scene);

// Reports the warning when there is one and, in interactive use only, asks
// with "Don't show again", "OK" and "Cancel"; otherwise the render goes on.
eHiQGLWarningAnswer warnOfUnsupportedMaterials(SceneX* scene, bool interactive);
