// The warning of the high-quality OpenGL render about materials it cannot
// show: shadow catchers and mattes render as plain surfaces there.
#pragma once

class BoundedText;
class SceneX;

enum class eHiQGLWarningAnswer { kGoOn, kDontShowAgain, kCancel };

// The warning's text for the scene, written into `out` (cut to its room;
// nothing allocated, so that a render's warning cannot fail), or nothing
// when no object uses such a material: the objects that do (four at most,
// then "...") and the kinds met, in the order first met.
void unsupportedMaterialsMessage(SceneX* scene, BoundedText& out);

// The warning, when there is one, with "Don't show again", "OK" and
// "Cancel": in interactive use through the application's alert hook, else
// to the diagnostics, where the render goes on as with "OK".
eHiQGLWarningAnswer warnOfUnsupportedMaterials(SceneX* scene, bool interactive);
