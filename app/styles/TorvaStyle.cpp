#include "app/styles/TorvaStyle.h"

#include "core/CommandIO.h"

TorvaStyle::TorvaStyle(Scene* s) : scene(s) {}
TorvaStyle::~TorvaStyle() = default;
int TorvaStyle::saveState(CommandIO&) const { return 0; }
const char* TorvaStyle::GetName() const { return tag.name(); }
bool TorvaStyle::RenameStyle(char*) { return false; }
void TorvaStyle::SetNameTag(const NameTag& t, Scene* s) {
  tag = t;
  if (s) scene = s;
}
void TorvaStyle::SetBinPosition(int r, int c) {
  row = static_cast<short>(r);
  col = static_cast<short>(c);
}
void TorvaStyle::RegisterBaseCommands(CommandEnabler&) {}
void TorvaStyle::LockMember(bool) const {}
