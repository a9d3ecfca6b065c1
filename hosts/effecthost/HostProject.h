// The effect host's project file: the composition (size, frame rate, frame
// count) and each effect instance's flattened sequence data and parameter
// values, so that a project saved by one run opens in the next. Saving
// flattens every instance and takes it back live; opening re-sets each one
// up from its flattened data.
//
// The file: a line "HalvorenEffectHostProject 1", a line "composition W H
// FPS FRAMES", a line "instances N", then per instance a line "values N"
// followed by N lines "INDEX TYPE VALUE" (check boxes and sliders; layers
// are the host's and not kept), and a line "sequence BYTES" followed by that
// many bytes of flattened data and a line break. It is outside input:
// every count and size is checked against the file and the host's
// parameters before it is used.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hosts/effecthost/EffectHost.h"
#include "hosts/effecthost/HostComposition.h"

struct HostProject {
  HostComposition composition;
  std::vector<std::unique_ptr<EffectHost::Instance>> instances;
};

// The host takes the composition's size and clock: a frame is 100 time
// units, so that the motion blur's pass times fall between frames.
void UseHostComposition(EffectHost& host, const HostComposition& composition);

// Flattens every instance, writes the file (through a temporary file
// renamed over the old one) and takes each instance back live. False with
// the reason when an instance does not flatten or the file cannot be written.
bool SaveHostProject(EffectHost& host, HostProject& project, const std::string& path, std::string* error);

// Reads the file, gives the host its composition and re-sets each instance
// up (the host's parameters must be set up first). False with the reason, and no instance left, for a file
// that cannot be read, is no project or does not fit the host's parameters,
// or an instance that does not open.
bool OpenHostProject(EffectHost& host, const std::string& path, HostProject& project, std::string* error);

// Whether the bytes begin as a project file does.
bool LooksLikeHostProject(const std::string& bytes);

// Sets down every instance of the project.
void CloseHostProject(EffectHost& host, HostProject& project);
