// GetAppStringPtr: the interface text with a number, from the application's
// string table. The application layer installs the table it owns; layers
// below it (animation, rendering, materials) show interface texts through
// this hook without linking the application.
#pragma once

class qrStringTable;

// The text, or null when no table is installed or the number is absent.
char* GetAppStringPtr(long id);
// The table GetAppStringPtr reads (null: none). The caller keeps ownership
// and uninstalls the table before deleting it.
void SetAppStringTable(qrStringTable* table);
qrStringTable* GetAppStringTable();
