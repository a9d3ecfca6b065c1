// Placeholder bodies until the dialog is built.
#include "app/TorvaTextDialog.h"

void TorvaTextDialog::QueueRun(RunFn) {}
void TorvaTextDialog::ClearQueuedRuns() {}
// Keeps only the block, as a bare pointer that is not freed here, so the block has to outlive its
// use by the dialog. Setup swaps it for another.
TorvaTextDialog::TorvaTextDialog(long, long, long, long, const char*, TextBlock* b, const char*) : block(b) {}
TorvaTextDialog::~TorvaTextDialog() = default;
void TorvaTextDialog::Setup(TextBlock* b, const char*) { block = b; }
bool TorvaTextDialog::CheckForMissingFonts() { return false; }
void TorvaTextDialog::SetupAgain() {}
void TorvaTextDialog::Show() {}
void TorvaTextDialog::Hide() {}
bool TorvaTextDialog::DoModal() { return false; }
void TorvaTextDialog::SetTextAttrFontIndices(TextBlock*) {}
void TorvaTextDialog::PrepareTextBlockForTorva(TextBlock*) {}
// Answers true where the overload without arguments answers false, so one cannot stand in for the
// other.
bool TorvaTextDialog::CheckForMissingFonts(TextBlock*, qrWindow*, bool, bool) { return true; }
