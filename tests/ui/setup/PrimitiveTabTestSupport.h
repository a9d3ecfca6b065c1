// The Set-Up window over a scene with the cube "Box", and the means to make
// more primitives, to reach the primitive tab and its panel and to drag a
// slider as the user does.
#pragma once

#include <string>

#include "tests/ui/setup/ObjectTabsTestSupport.h"
#include "ui/setup/TorvaObjectPTabR.h"
#include "ui/setup/TorvaPrimitivePanel.h"
#include "ui/toolkit/qrSlider.h"

namespace setuptest {

class PrimitiveTabTest : public ObjectTabsTest {
 protected:
  TorvaObjectPTabR* ptab() const {
    return dynamic_cast<TorvaObjectPTabR*>(window()->RightTab(TorvaSetupWindow::kPrimitiveObjectTab));
  }
  TorvaPrimitivePanel* panel() const { return ptab()->PrimitivePanel(); }

  // A primitive of that kind and sizes.
  ObjectP* primitive(const char* name, int kind, double p1 = 100, double p2 = 100, double p3 = 100) {
    auto* made = new ObjectP(scene, name);
    made->setPrimitiveType(kind);
    made->setPrimVal1(p1);
    made->setPrimVal2(p2);
    made->setPrimVal3(p3);
    return made;
  }

  // One drag of a slider: the press, a few moves, the release at value.
  void drag(qrWindow* owner, qrSlider* slider, double value) {
    const long id = slider->GetCommandID();
    slider->SetValue(value / 2);
    send(owner, id, -12345);
    for (int i = 0; i < 3; ++i) send(owner, id, 0);
    slider->SetValue(value);
    send(owner, id, 0);
  }
};

}  // namespace setuptest
