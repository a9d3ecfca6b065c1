// The animation library's set-up: every new scene makes its timing member as
// an AnimGlobals, and scene blocks read animation tracks. Called once by tests and by the application's start-up;
// calling it again does no harm.
#pragma once

void setUpAnimGlobals();
