#pragma once
// Pictures by number from the deliverable's resource folder. The lookup
// lives with the resources, above the pictures it makes, so that quickdraw/
// never depends on resources/.
#include "platform/quickdraw/Picture.h"

// The picture PICT/<id>.png; null when absent or not a readable PNG. The
// caller owns it and frees it with KillPicture.
PicHandle GetPicture(short pictureID);
