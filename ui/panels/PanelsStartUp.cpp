/*
 * Registers three panel functions by pointer with the application's text and style classes, which
 * can then reach the panels' code through those pointers.
 */
#include "ui/panels/PanelsStartUp.h"

#include "app/objects/TorvaTextDialog.h"
#include "app/objects/TorvaTextLayout.h"
#include "app/styles/TorvaStyle.h"
#include "ui/panels/swatches/TorvaSwatchRenders.h"
#include "ui/panels/text/TorvaTextDialogWindow.h"
#include "ui/panels/text/TorvaTextEdit.h"

void PanelsStartUp() {
  TorvaTextLayout::Install(&TorvaTextEdit::RecalcText);
  TorvaTextDialog::InstallWindow(&TorvaTextDialogWindow::RunFor);
  TorvaStyle::SetThumbnailRenderer(&swatchrenders::RenderThumbnail);
}
