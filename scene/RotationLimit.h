// The largest rotation angle (in degrees) a node keeps. Past it an angle's
// fraction of a turn is lost to rounding: a file's angle beyond it is read
// modulo a turn, and an angle derived from a matrix is kept below it, so a
// saved rotation reads back as itself.
#pragma once

constexpr double kMaxRotationAngle = 1e6;
