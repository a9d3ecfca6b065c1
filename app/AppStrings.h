// The application's interface texts that the scene-management code shows
// by number (views menu, swatch and import questions).
#pragma once

class qrStringTable;

// Adds the texts to the table.
void AddAppStrings(qrStringTable& table);
