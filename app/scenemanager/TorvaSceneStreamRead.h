// The reading loop the scene manager's loads share: project and preferences
// files, the stream in a memory block and the file a merge reads.
#pragma once

class AFile;
class CommandIO;
class TorvaSceneManager;

// Reads lines until the object pushed last (after `depth` objects) is
// popped or the input runs out, spinning the busy cursor before every tenth
// line and showing each line's message in an alert. A line that answers
// non-zero ends the read with that status (-3 for the end-of-stream token);
// 0 when the input ran out. Input that runs out inside a nested block, or
// whose last line met the end of the data with a problem, was cut off: -1.
int TorvaReadSceneStream(CommandIO& io, int depth, const TorvaSceneManager& manager);

// Whether every "begin" line of the file, from where it stands, has its
// "end" line: a file cut short inside a block has not. The scene block is
// read by code that ends quietly at the end of the data, so a load asks
// this first. The file is put back where it stood.
bool TorvaBlocksClosed(AFile& file);
