/*
 * Lets the keyboard stop a running software render: each yielder polls the keys when called and
 * raises the scene library's interrupt flag, leaving the render itself to act on it.
 */
#include "render/driver/RenderYielders.h"

#include "scene/VeskInterrupt.h"
#include "ui/toolkit/qrEvent.h"

void renYielderWithCaps(void* data, int, int) {
  if (!data) return;
  if (qrEvent::IsHaltKeyDown() || qrEvent::IsCapsLockDown()) VeskSetInterrupted(true, 0);
}

void renYielderNoCaps(void* data, int, int) {
  if (!data) return;
  if (qrEvent::IsHaltKeyDown())
    VeskSetInterrupted(true, 0);
  else
    qrEvent::ProcessEventsDuringRender(*static_cast<qrWindow**>(data));
}

void renYielderNoCapsNoProcess(void* data, int, int) {
  if (!data) return;
  if (qrEvent::IsHaltKeyDown()) VeskSetInterrupted(true, 0);
}
