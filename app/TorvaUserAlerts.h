// The application's side of the data layers' messages (core/UserAlerts.h):
// in interactive use each one is the toolkit's modal alert.
#pragma once

#include "core/UserAlerts.h"

// Installs the interactive handler; an interactive program calls it once at
// start-up, a render engine or an importer never does. Even installed, a
// message meets the quiet flag: while the application object or its scene
// manager is quiet the message goes to the diagnostics with its default
// answer, as without the handler.
void TorvaInstallInteractiveAlerts();
// Takes the handler away again when it is the installed one.
void TorvaRemoveInteractiveAlerts();

// The handler itself: a message with only an "OK" button in the caution
// style is the one-button caution alert, any other the three-button alert
// with its title and icon. An alert that cannot be shown (its resources
// are missing) reports the message and gives the default answer.
eUserAnswer TorvaInteractiveAlert(const UserAlertMessage& message, void* context);
