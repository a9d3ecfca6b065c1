// The end of a model export: the file kept only when every write and the
// close succeeded; otherwise it is abandoned (an old file of that name stays
// as it was) and the failure reported.
#pragma once

class AFile;

// format names the exporter ("OBJ export"); shown is the file's name.
// 0, or -1 after a failure.
int finishExportFile(AFile& file, bool failed, const char* format, const char* shown);
