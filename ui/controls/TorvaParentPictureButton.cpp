/*
 * Passes mouse events to another window by calling its handlers directly with the same event, then
 * lets the button handle them. The target is looked up for each event, and without one the button
 * works alone.
 */
#include "ui/controls/TorvaParentPictureButton.h"

TorvaParentPictureButton::TorvaParentPictureButton(qrRect& rect, qrWindow* parent, long commandId, bool toTopWindow)
    : qrPictureButton(rect, parent, commandId, eDragNothing), m_ToTopWindow(toTopWindow) {}

qrWindow* TorvaParentPictureButton::target() { return m_ToTopWindow ? FindTopParent() : GetParentWindow(); }

bool TorvaParentPictureButton::OnMouseDown(qrEvent& event) {
  if (qrWindow* w = target()) w->OnMouseDown(event);
  // Names qrDragCtl rather than the direct base qrPictureButton, so an override in the latter
  // would be skipped.
  qrDragCtl::OnMouseDown(event);
  return true;
}

// Moves of a mouse only passing over the button are its own.
bool TorvaParentPictureButton::OnMouseMove(qrEvent& event) {
  if (IsButtonDown()) {
    if (qrWindow* w = target()) w->OnMouseMove(event);
    qrDragCtl::OnMouseMove(event);
  }
  return true;
}

bool TorvaParentPictureButton::OnMouseUp(qrEvent& event) {
  if (qrWindow* w = target()) w->OnMouseUp(event);
  qrDragCtl::OnMouseUp(event);
  return true;
}
