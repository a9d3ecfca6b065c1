// The panels' part of the start-up: installs the services the application
// library reaches through hooks (the 3D-text layout, the 3D-text dialog's
// window, the swatch thumbnails). Every program that builds 3D text calls it
// once, after HalvorenStartUp.
#pragma once

void PanelsStartUp();
