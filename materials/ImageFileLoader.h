// Installs the still-image loader through which the toolkit's pictures
// read image files (Targa, JPEG and PICT files, resampled to the picture).
#pragma once

void InstallImageFileLoader();
