// The process-wide image cache through which every texture, movie frame,
// host layer and the editor background is sampled. It keeps three lists of
// entries: file entries (found by file location and owning image map),
// host-supplied entries (found by a name beginning with '|') and the one
// default map that stands in for a host-supplied name that is not there.
//
// There is no lock: the cache is used on the caller's thread only.
#pragma once

class AFileSpec;
class ImageMap;
class ImageMedia;
class ImageSAT;

// The entry for the file and map at the time, created when needed; none when
// the map's image file is marked missing. With `remove` a matching file entry
// is deleted (none is returned) and nothing is ever decoded. A file that
// cannot be read gets an entry without a table, so that it is not read again
// at every lookup. When memory runs short the oldest file entries are dropped
// one by one and creation retried; with none left an allocation Failure is
// thrown.
ImageMedia* icacheGet(AFileSpec& file, ImageMap* map, double time, bool remove);
// Delete every file entry.
void icacheInit();
void icacheClear();
// Delete every host-supplied entry.
void icacheExternalInit();
void icacheExternalClear();
// Appends a host-supplied entry holding the table (its name is the key); 0.
int icacheAddExternalImage(ImageSAT* table, double time, bool fixedTime, bool ownsTable);
// Deletes the newest host-supplied entry whose table has that name.
void icacheExternalDelete(const char* name);
// The oldest host-supplied entry whose table has that name, or none.
ImageMedia* icacheFindExternal(const char* name);
// Replaces the default map; with a table, a new default entry owns it.
void icacheSetDefault(ImageSAT* table);

// The file entries, oldest first (for inspection).
int icacheFileCount();
ImageMedia* icacheFileEntry(int i);
// Entries owned by the map lose their owner: called when the map goes, so
// that no entry refers into a scene that may be deleted after it.
void icacheForgetOwner(const ImageMap* map);
