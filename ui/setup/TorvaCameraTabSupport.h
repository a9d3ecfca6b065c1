// What the camera tab's files share: its interface texts, the managers it
// reaches and the fixed values of its menus.
#pragma once

#include "render/driver/TorvaRenderer.h"

class TorvaCameraManager;
class qrMenu;

namespace cameratab {

// The current application object's camera manager and render driver.
TorvaCameraManager* Cameras();
TorvaRenderer* Renderer();

// Makes the top-level item with that identifier current; the toolkit's
// search by identifier takes -1 ("Custom...") for "not found".
void ShowItem(qrMenu* menu, long id);

// The motion-blur menu's numbers of passes.
constexpr int kMotionBlurPasses[] = {4, 6, 8, 12, 16, 24, 32};
// "3x3": the anti-alias menu's first current item.
constexpr long kDefaultAntialiasLevel = 6;

}  // namespace cameratab
