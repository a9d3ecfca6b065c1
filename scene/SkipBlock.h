// Skipping a block whose class the reader does not know.
#pragma once

class CommandIO;

// Reads past the lines of a block up to its own "end" line (nested blocks
// included), so that none of them reaches the keywords of the block around
// it: a "name" inside would rename that block's owner.
void skipBlock(CommandIO& io, const char* word);
