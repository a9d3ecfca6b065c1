/*
 * Edits the kind and the three sizes of primitives. EnableControls carries values from the primary
 * primitive to the controls, and OnCommand carries them back to every selected one. The
 * differences between kinds sit in two tables: kLabels drives what the sliders show, kConversions
 * how sizes carry over. A kind change passes through changeKind and ConvertKind, after which
 * OnCommand reloads the controls, because the conversion may have altered the sizes on show.
 */
#include "ui/setup/TorvaPrimitivePanel.h"

#include "app/TorvaApp.h"
#include "app/TorvaOptionsWindow.h"
#include "app/undo/VeskUndo.h"
#include "scene/ObjectP.h"
#include "ui/panels/TorvaDialogSupport.h"
#include "ui/controls/TorvaInteractionControls.h"
#include "ui/setup/TorvaObjectPTabR.h"
#include "ui/setup/TorvaTabSupport.h"
#include "ui/toolkit/qrEvent.h"

namespace {

// A slider's message when the mouse goes down on it: the one step recorded.
constexpr long kDragBegins = -12345;
// Code below treats the menu's kinds as one unbroken run between these two, both for range checks
// and for table indexes.
constexpr int kFirstKind = ObjectP::kSphere, kLastKind = ObjectP::kPyramid4;

void show(qrWindow* w, bool on) { on ? w->ShowWindow() : w->HideWindow(); }

// The sliders' labels by kind (null: hidden), and the third slider's range
// where the kind sets one (0: left as it is).
struct KindLabels {
  const char* size[3];
  double size3Max;
};
// Indexed by kind - kFirstKind, so the rows must keep the order of the kind numbers, as must the
// names in the constructor.
const KindLabels kLabels[] = {
    {{"Radius", nullptr, nullptr}, 0},     // sphere
    {{"Width", "Height", nullptr}, 0},     // plane
    {{"Width", "Height", "Depth"}, 1000},  // cube
    {{"Radius", "Height", nullptr}, 0},    // cylinder
    {{"Radius", "Height", nullptr}, 0},    // cone
    {{"Width", "Depth", "Radius"}, 100},   // torus
    {{"Width", "Height", nullptr}, 0},     // three-sided pyramid
    {{"Width", "Height", nullptr}, 0},     // four-sided pyramid
};

// One step of a kind change: size `to` := size `from` x factor, through the
// setter, so the new kind's coupling applies at once.
struct Step {
  int to, from;
  double factor;
};
// The steps from any of the old kinds (a bit per kind) to any of the new.
struct Conversion {
  unsigned newKinds, oldKinds;
  int count;
  Step steps[3];
};
constexpr unsigned bit(int kind) { return 1u << kind; }
// At most one row applies to a pair of kinds, and its steps run in order, each reading what the
// earlier ones left. From kind 6 to 3, sizes 30 and 10 give 60 for the first, 20 for the third,
// then 60 for the second, before any coupling in the setters. With the last two steps swapped, the
// third would come out as 120. A pair without a row, such as 4 to 5, keeps its sizes.
const Conversion kConversions[] = {
    {bit(1), bit(2) | bit(3) | bit(7) | bit(8), 1, {{0, 0, 0.5}}},
    {bit(1), bit(6), 1, {{0, 0, 1}}},
    {bit(2), bit(1), 2, {{0, 0, 2}, {1, 0, 1}}},
    {bit(2), bit(4) | bit(5), 2, {{0, 0, 2}, {1, 1, 1}}},
    {bit(2), bit(6), 2, {{0, 0, 2}, {1, 1, 2}}},
    {bit(3), bit(1), 3, {{0, 0, 2}, {1, 0, 1}, {2, 0, 1}}},
    {bit(3), bit(2) | bit(7) | bit(8), 1, {{2, 0, 1}}},
    {bit(3), bit(4) | bit(5), 2, {{0, 0, 2}, {2, 0, 1}}},
    {bit(3), bit(6), 3, {{0, 0, 2}, {2, 1, 2}, {1, 0, 1}}},
    {bit(4) | bit(5), bit(1), 1, {{1, 0, 2}}},
    {bit(4) | bit(5), bit(2), 1, {{0, 0, 0.5}}},
    {bit(4) | bit(5), bit(3), 1, {{0, 2, 0.5}}},
    {bit(4) | bit(5), bit(6), 2, {{0, 0, 1}, {1, 0, 2}}},
    {bit(4) | bit(5), bit(7) | bit(8), 2, {{0, 0, 0.5}, {1, 1, 1}}},
    {bit(6), bit(1) | bit(4) | bit(5), 3, {{0, 0, 1}, {1, 0, 1}, {2, 0, 0.25}}},
    {bit(6), bit(2), 3, {{0, 0, 0.5}, {1, 1, 0.5}, {2, 0, 0.25}}},
    {bit(6), bit(3), 3, {{0, 0, 0.5}, {1, 2, 0.5}, {2, 0, 0.25}}},
    {bit(6), bit(7) | bit(8), 3, {{0, 0, 0.5}, {1, 0, 1}, {2, 0, 0.25}}},
    {bit(7) | bit(8), bit(1) | bit(4) | bit(5) | bit(6), 2, {{0, 0, 2}, {1, 0, 1}}},
    {bit(7) | bit(8), bit(2), 1, {{0, 0, 1}}},
};

// Index 0 is the first size and 1 the second; any other index reads the third, and setSize follows
// the same rule.
double size(const ObjectP* p, int i) {
  return i == 0 ? p->getPrimVal1() : i == 1 ? p->getPrimVal2() : p->getPrimVal3();
}
void setSize(ObjectP* p, int i, double v) {
  if (i == 0)
    p->setPrimVal1(v);
  else if (i == 1)
    p->setPrimVal2(v);
  else
    p->setPrimVal3(v);
}

}  // namespace

TorvaPrimitivePanel::TorvaPrimitivePanel(qrRect& rect, qrWindow* parent) : TorvaProfilePanel(rect, parent) {
  qrRect r = TorvaRect(10, 0, 122, 17);
  kindMenu = std::make_unique<TorvaMenuControl>(r, this, kKindMenuID, false, false, false, nullptr);
  const char* const kinds[] = {"Sphere", "Plane", "Cube", "Cylinder", "Cone", "Torus", "Pyramid (3)", "Pyramid (4)"};
  // The item's ID is the kind itself, which lets OnCommand use the menu's message as the new kind.
  for (int k = kFirstKind; k <= kLastKind; ++k) kindMenu->AddMenuItem(kinds[k - kFirstKind], k);
  // Null when the parent is not a tabbed window; the sliders are then made without joining a tab
  // order.
  auto* order = dynamic_cast<qrTabbedWindow*>(parent);
  // The entries hold references to the members, so the loop fills size1 to size3 in place.
  // OnCommand finds a slider's index by subtracting kSize1ID, so the IDs must stay consecutive.
  const struct {
    std::unique_ptr<qrSlider>& slider;
    const char* label;
    long id, top;
  } sliders[] = {{size1, "Prim1", kSize1ID, 20}, {size2, "Prim2", kSize2ID, 48}, {size3, "Prim3", kSize3ID, 76}};
  for (const auto& s : sliders) {
    r = TorvaRect(0, s.top, 142, 28);
    s.slider = std::make_unique<TorvaSliderControl>(s.label, r, this, s.id, 1, 1000, 0, 0, qrSlider::eTextAbove, true,
                                                    false, false, false, 0, false);
    if (order) order->AddTabControl(s.slider.get());
  }
}

TorvaPrimitivePanel::~TorvaPrimitivePanel() = default;

qrSlider* TorvaPrimitivePanel::SizeSlider(int i) const {
  switch (i) {
    case 0: return size1.get();
    case 1: return size2.get();
    case 2: return size3.get();
    default: return nullptr;
  }
}

void TorvaPrimitivePanel::SelectionChanged(Profile*) {}

// The object passed in decides only between on and off. EnableControls reads the values from the
// object manager's primary object, so the manager must already hold the new selection. A null
// object, or one that is no ObjectP, hides the controls.
void TorvaPrimitivePanel::SelectionChanged(Object* object) {
  auto* primitive = dynamic_cast<ObjectP*>(object);
  EnableControls(primitive && primitive->getPrimitiveType() != ObjectP::kCustom);
}

void TorvaPrimitivePanel::EnableControls(bool on) {
  if (!on) {
    for (qrWindow* w : {static_cast<qrWindow*>(kindMenu.get()), static_cast<qrWindow*>(size1.get()),
                        static_cast<qrWindow*>(size2.get()), static_cast<qrWindow*>(size3.get())})
      w->HideWindow();
    return;
  }
  TorvaApp* app = GetApp();
  auto* primitive = app ? dynamic_cast<ObjectP*>(app->objectManager.primaryObject()) : nullptr;
  // Without a primary primitive the controls stay as they are, neither hidden nor refilled.
  if (!primitive) return;
  const int kind = primitive->getPrimitiveType();
  kindMenu->SelectItemByID(kind);
  // Disks and nulls keep whatever the sliders showed before.
  if (kind >= kFirstKind && kind <= kLastKind) {
    const KindLabels& labels = kLabels[kind - kFirstKind];
    for (int i = 0; i < 3; ++i) {
      qrSlider* slider = SizeSlider(i);
      if (labels.size[i]) slider->SetWindowName(labels.size[i]);
      show(slider, labels.size[i] != nullptr);
    }
    // The cube and the torus share this slider with different upper limits, 1000 and 100, so the
    // limit is switched before the size is put in below.
    if (labels.size3Max > 0) size3->SetMinMaxDecimals(1, labels.size3Max, 0);
  }
  // Hidden sliders are filled too, so all three match the primitive's sizes.
  for (int i = 0; i < 3; ++i) SizeSlider(i)->SetValue(size(primitive, i));
  kindMenu->ShowWindow();
}

void TorvaPrimitivePanel::ConvertKind(ObjectP* primitive, int kind) {
  const int old = primitive->getPrimitiveType();
  // The kind changes before the sizes, so that the setters already work by the new kind's rules.
  primitive->setPrimitiveType(kind);
  // Shifting by a negative count or by 32 and more is undefined for a 32-bit mask. Such kinds are
  // still set, but their sizes stay unconverted.
  if (old < 0 || old >= 32 || kind < 0 || kind >= 32) return;
  for (const Conversion& c : kConversions) {
    if (!(c.newKinds & bit(kind)) || !(c.oldKinds & bit(old))) continue;
    for (int s = 0; s < c.count; ++s)
      setSize(primitive, c.steps[s].to, size(primitive, c.steps[s].from) * c.steps[s].factor);
    return;
  }
}

// Choosing the present kind again leaves no undo step and keeps the faces as they are. Otherwise
// the undo record comes first, while the primitive still has its old kind and sizes, and every
// face slot is turned on for the new shape.
void TorvaPrimitivePanel::changeKind(ObjectP* primitive, int kind) {
  if (kind == primitive->getPrimitiveType()) return;
  VeskUndoAddModify(primitive, true);
  ConvertKind(primitive, kind);
  for (int face = 0; face < ObjectP::kSlots; ++face) primitive->setFaceOn(face, true);
}

bool TorvaPrimitivePanel::OnCommand(qrEvent& event) {
  // The parent sees each command, since its call comes before the Tab test in the condition. A Tab
  // the parent does not claim carries on and counts as a typed value below.
  qrWindow* parent = GetParentWindow();
  // A press of Tab moves the focus on and edits nothing.
  if (parent && parent->OnCommand(event) && event.m_Message == qrControl::eMsgTab) return true;
  const long id = event.m_SenderID;
  const long kind = event.m_Message;
  // Only the menu's own kinds are changed to; disks and nulls have no item.
  const bool kindChosen = id == kKindMenuID && kind >= kFirstKind && kind <= kLastKind;
  bool changedKinds = false;
  const qrArrayClass<SceneMember*> members = TorvaObjectPTabR::SelectedMembers();
  for (int i = 0; i < members.count; ++i) {
    auto* primitive = dynamic_cast<ObjectP*>(members.data[i]);
    if (!primitive) continue;
    if (id >= kSize1ID && id <= kSize3ID) {
      const int which = static_cast<int>(id - kSize1ID);
      // Each selected primitive receives this same absolute size, not the same amount of change.
      const double value = SizeSlider(which)->GetValue();
      // A drag records its step at the press; a value typed into the field
      // records its own when it changes the size (a field reports its
      // commit more than once).
      const bool typed = event.m_Message == qrControl::eMsgCommit || event.m_Message == qrControl::eMsgTab;
      // The comparison is made for each primitive before its size is set. Typing 40 over 30
      // records a step at the first commit; a repeated commit finds 40 already there and records
      // none.
      if (event.m_Message == kDragBegins || (typed && size(primitive, which) != value))
        VeskUndoAddModify(primitive, true);
      setSize(primitive, which, value);
      primitive->makeDirty(1);
      primitive->updatePrimValsBasedOnStupidParameterMismatch();
    } else if (kindChosen) {
      changeKind(primitive, static_cast<int>(kind));
      primitive->makeDirty(1);
      primitive->updatePrimValsBasedOnStupidParameterMismatch();
      changedKinds = true;
    }
    primitive->computeBounds(0);
  }
  // Done once after the loop, when all the selected primitives have been converted, so that the
  // tab, the sliders and the material palette read final values.
  if (changedKinds) {
    if (auto* tab = dynamic_cast<TorvaObjectPTabR*>(parent)) tab->SelectionChanged();
    EnableControls(true);
    if (TorvaOptionsWindow* window = TorvaTabWindow()) window->MaterialPaletteChanged();
  }
  TorvaTabRefreshViewer();
  return false;
}
