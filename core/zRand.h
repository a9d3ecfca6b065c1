// zRand: the seeded generator whose results the animation model and the outline engine
// reproduce from seeds stored in scenes. Every call seeds a subtractive generator
// afresh; seed 0 continues a chain from the previous result's first six decimals.
#pragma once

float zRand(long seed);
