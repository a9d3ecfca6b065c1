#include "ui/panels/PanelsStartUp.h"

#include "app/objects/TorvaTextLayout.h"
#include "app/styles/TorvaStyle.h"
#include "ui/panels/swatches/TorvaSwatchRenders.h"
#include "ui/panels/text/TorvaTextEdit.h"

void PanelsStartUp() {
  TorvaTextLayout::Install(&TorvaTextEdit::RecalcText);
  TorvaStyle::SetThumbnailRenderer(&swatchrenders::RenderThumbnail);
}
