// Installs the Set-Up window's library as the application's source of the
// Set-Up window and the first-action dialog; once per process is enough.
#pragma once

void SetupStartUp();
