#include "ui/panels/PanelsStartUp.h"

#include "app/objects/TorvaTextLayout.h"
#include "ui/panels/text/TorvaTextEdit.h"

void PanelsStartUp() { TorvaTextLayout::Install(&TorvaTextEdit::RecalcText); }
