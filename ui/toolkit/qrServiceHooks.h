// Services the toolkit calls but later layers supply.
//
// The toolkit sits below the application, the Set-Up window and the image
// classes, so it reaches them only through these hooks. Each hook is empty
// until its owner installs it; an empty hook does nothing (or, for the image
// loader, answers failure).
#pragma once

class AFileSpec;

// Called right before the menu bar is tracked: brings the menus up to date
// with the current scene.
void AdjustMenusForContext();
void SetAdjustMenusForContextHook(void (*hook)());

// Called at the start of every modal dialog loop: stops animation playback.
void GlobalGetReadyForModalDialog();
void SetGlobalGetReadyForModalDialogHook(void (*hook)());

// Reads the image file, resampled to width x height, into rgb: width x
// height pixels of red, green and blue bytes, top row first. 0 on success,
// a failure status otherwise. Until the image classes install it, pictures
// cannot be loaded from image files.
using qrImageFileLoader = long (*)(AFileSpec* file, long width, long height, unsigned char* rgb);
void SetImageFileLoader(qrImageFileLoader loader);
qrImageFileLoader GetImageFileLoader();
