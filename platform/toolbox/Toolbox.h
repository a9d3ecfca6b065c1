#pragma once
// Everything the system's code asks of the Toolbox, in one include.
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/EventLoopTimers.h"
#include "platform/toolbox/EventManager.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/MacKeyCodes.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/Scrap.h"
#include "platform/toolbox/TextBox.h"
#include "platform/toolbox/WindowTracking.h"
#include "platform/toolbox/Windows.h"
