// LocationLine: how members write a file location into the command stream,
// as `keyword "text"` with the stream's own escapes, so that the token reads
// back as the location's text form whatever quotes and backslashes its path
// holds (the text form's own escapes, one backslash before each quote, would
// read back as something else next to a backslash of the path).
#pragma once

#include <string>

class AFileSpec;
class CommandIO;

// The location's text form (its whole displayable name) without the
// backslash that form puts before each quote.
std::string locationPlainText(const AFileSpec& location);

// Writes the line `keyword "text"` and its end.
void writeLocationLine(CommandIO& io, const char* keyword, const AFileSpec& location);
