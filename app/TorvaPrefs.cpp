#include "app/TorvaPrefs.h"

#include <algorithm>

void TorvaPrefs::AddRecentProject(AFileSpec* project) {
  if (!project || GetRecentProjectCount() >= kMaxRecentProjects) return;
  recent.push_back(std::make_unique<AFileSpec>(*project));
}

void TorvaPrefs::NewRecentProject(AFileSpec* project) {
  if (!project) return;
  auto same = std::find_if(recent.begin(), recent.end(), [&](const auto& entry) { return *entry == *project; });
  if (same != recent.end()) recent.erase(same);
  recent.insert(recent.begin(), std::make_unique<AFileSpec>(*project));
  if (GetRecentProjectCount() > kMaxRecentProjects) recent.resize(kMaxRecentProjects);
}
