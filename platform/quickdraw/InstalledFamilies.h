#pragma once
// The installed outline fonts (platform::FontManager::installed()) set in a
// port. Their family references count from 1, as the interface families'
// numbers do, so a port reaches them through family numbers of their own,
// from -2 downwards, where no interface family lies.
#include <cstdint>

#include "platform/fonts/FontContainer.h"

namespace platform {

// The port family of an installed family reference; kInvalidFontFamily (-1)
// for a reference outside 1 to 32767.
int16_t portFamilyOfInstalled(int family);
// The installed family reference a port family stands for; 0 for an
// interface family.
int installedFamilyOfPort(int16_t portFamily);
// The file of the installed font a port family and face stand for: the
// family's member with the face's bold, italic, condensed and extended bits,
// else its member with the bold and italic bits, else its first (plain)
// member. False for an interface family or a family that is not installed.
bool installedFontContainer(int16_t portFamily, int16_t face, FontContainer* out);

}  // namespace platform
