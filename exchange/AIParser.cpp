/*
 * Reads Illustrator artwork, either PostScript or the data inside a PDF, into profile records and
 * a colour list. setFile names the file and processAIFile does the run: it opens the file,
 * recognises its kind, skips to the end of the setup and handles one line at a time until the
 * artwork or the data ends. The steps share the read buffer, its position and the error flags.
 * Failures are passed up as false or through dataError, and the first reason noted is the one
 * kept.
 */
#include "exchange/AIParser.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "core/Diagnostics.h"
#include "geometry/CompositeCurve2.h"
#include "scene/ProfileI.h"
#include "scene/SceneX.h"

qrParseStack AIParser::stack;

namespace {

// Artwork colours start as a light grey until an operator sets them.
constexpr Color kDefaultColor(0.9f, 0.9f, 0.9f, 1.0f);

// strncpy leaves no terminator when src fills the space, so the last byte is set by hand; size
// must be at least 1.
void copyCut(char* dst, const char* src, size_t size) {
  std::strncpy(dst, src, size - 1);
  dst[size - 1] = 0;
}

// The length is compared first, so a file shorter than the text is never read past its valid
// bytes.
bool startsWith(const char* data, long valid, const char* text) {
  const long n = long(std::strlen(text));
  return valid >= n && std::memcmp(data, text, size_t(n)) == 0;
}

}  // namespace

AIParser::AIParser(Scene* s) : scene(s) { Initialize(); }

// Decompression is ended before the stream object and its input buffer are freed. The records and
// colour entries belong to the parser and go with it.
AIParser::~AIParser() {
  delete file;
  endDecompression();
  delete zstream;
  qrRawFree(inflateInput);
  delete[] data;
  delete curOutline;
  for (int i = 0; i < colors.count; ++i) delete colors.data[i];
  clearProfileList();
}

// Sets starting values but frees nothing and leaves file, data and curOutline alone, so it is no
// substitute for releasing what a parser holds. Positions and indices use -1 for none.
void AIParser::Initialize() {
  errCode = kNoError;
  errLine = 0;
  errMessage[0] = 0;
  valid = 0;
  readPos = -1;
  endOfData = false;
  dataError = false;
  dataKind = 0;
  byLayer = singleOutline = ignoreGroups = filter = false;
  wantedLayer[0] = 0;
  applyLayer = false;
  layerName[0] = 0;
  skipLayer = layerNameSeen = inClipGroup = inCropMarks = unpaintedCountsAsPainted = false;
  illustratorProlog = severalOperatorsOnALine = false;
  depth = 0;
  paintedPaths = 0;
  for (int i = 0; i < 3; ++i) flagsFS[i] = flagsF[i] = false;
  curCurve = -1;
  pendingX = pendingY = 0;
  pending = lineEnd = skipSegments = false;
  fillColor = strokeColor = kDefaultColor;
  fillSet = strokeSet = false;
  colors.step = 10;
  curProfile = nullptr;
  curRecord = nullptr;
  inputCounter = objectCounter = groupCounter = 1;
  fileSize = 0;
  windowOffset = -1;
  nextStream = 0;
  streamLeft = 0;
  streamCompressed = false;
  decompressing = false;
}

// Only stores the spec; the file is opened later by OpenParseFile. An open file is closed out here
// so that the old one cannot be read under the new name.
void AIParser::setFile(const AFileSpec* spec) {
  if (file) {
    delete file;
    file = nullptr;
  }
  fileSpec = *spec;
  byLayer = false;
  applyLayer = true;
}

// curRecord is cleared too, as it would otherwise be left pointing at a deleted record.
void AIParser::clearProfileList() {
  for (profileInfo* record : records) delete record;
  records.clear();
  curRecord = nullptr;
}

bool AIParser::processAIFile(bool layers, const char* wanted, bool single, bool noGroups) {
  byLayer = layers;
  singleOutline = single;
  ignoreGroups = noGroups;
  // Numbering goes on after the highest instance in the scene: an answer of 7 starts the counter
  // at 8.
  if (SceneX* named = dynamic_cast<SceneX*>(scene)) {
    inputCounter = named->getNameHighestInstance("Input ") + 1L;
    objectCounter = named->getNameHighestInstance("Object ") + 1L;
    groupCounter = named->getNameHighestInstance("Group ") + 1L;
  }
  // Asking for one layer turns on layer mode even when layers is false; a single outline set
  // ignores the wanted name.
  if (!singleOutline && wanted) {
    copyCut(wantedLayer, wanted, sizeof wantedLayer);
    byLayer = true;
    filter = true;
  }
  // Must be emptied before the first step, because noArtwork does nothing while an old message
  // stands.
  errMessage[0] = 0;
  if (!OpenParseFile()) {
    errCode = kCannotOpen;
    noArtwork("the file cannot be opened");
    return false;
  }
  AllocReadDataBuffer(file->getFileSize());
  const bool read = LocateLayerStart();
  // A single outline set is never finished by a painting operator.
  if (singleOutline && curProfile) curProfile->computeLengths();
  errLine = 0;
  // dataError is tested as well because a failure in mid-artwork only ends the data, and
  // LocateLayerStart can then still answer true.
  if (!read || dataError) {
    errCode = kNoArtwork;
    noArtwork("the artwork cannot be read");  // when no step said why
    return false;
  }
  // Artwork read through without an outline is no success: the user is
  // told why rather than given nothing.
  if (outlineCount() == 0) {
    errCode = kNoArtwork;
    noArtwork(whyNoOutline());
    return false;
  }
  errCode = kNoError;
  return true;
}

int AIParser::outlineCount() const {
  int n = 0;
  for (const profileInfo* record : records)
    if (record->profile) n += record->profile->profileGeom()->outlines.count;
  return n;
}

// The combined case is tested first; after the single ones it could never be reached.
const char* AIParser::whyNoOutline() const {
  if (!illustratorProlog && severalOperatorsOnALine)
    return "no Illustrator prolog (another program wrote the PostScript) and the operators are not one per line";
  if (!illustratorProlog) return "no Illustrator prolog (another program wrote the PostScript)";
  if (severalOperatorsOnALine) return "the operators are not one per line, as Illustrator writes them";
  return "the artwork holds no painted path";
}

void AIParser::notePrologMarks(long from, long to) {
  static const char* const kMarks[] = {"%AI", "Adobe Illustrator", "Adobe_Illustrator"};
  // The caller passes readPos, which is -1 before anything is read, so the range is cut to the
  // valid bytes.
  from = std::max(0L, from);
  to = std::min(to, valid);
  if (illustratorProlog || to <= from) return;
  const std::string_view window(data + from, size_t(to - from));
  for (const char* mark : kMarks)
    if (window.find(mark) != std::string_view::npos) illustratorProlog = true;
}

bool AIParser::OpenParseFile() {
  delete file;
  file = new AFile(&fileSpec);
  if (file->openFileRead(kFileBufferSize) != 0) {
    delete file;
    file = nullptr;
    return false;
  }
  // Seeks in the container are relative to the start of the file.
  file->markFilePosition();
  return true;
}

// The buffer is allocated once and reused by later runs. Its extra byte holds a terminator behind
// a completely filled buffer.
void AIParser::AllocReadDataBuffer(long) {
  if (!data) data = new char[kBufferCapacity + 1];
  data[0] = 0;
  data[kBufferCapacity] = 0;
  valid = 0;
  readPos = -1;
}

bool AIParser::LocateLayerStart() {
  constexpr const char* kNeither = "neither PostScript-based (%!PS-Adobe) nor PDF-based (%PDF-1.) artwork";
  if (!RefillDataBuffer()) {
    noArtwork(kNeither);
    return false;
  }
  if (startsWith(data, valid, "%!PS-Adobe")) {
    dataKind = 1;
  } else if (startsWith(data, valid, "%PDF-1.")) {
    if (!ParsePDF()) {
      noArtwork("the PDF's Illustrator data cannot be read");
      return false;
    }
    // The artwork proper starts now: the first read's end of the file no longer counts.
    dataKind = 2;
    readPos = -1;
    valid = 0;
    // The end reached while looking through the container is forgotten, but a data error still
    // counts as the end, so the refill does not start afresh after a failure.
    endOfData = dataError;
    if (!RefillDataBuffer()) {
      noArtwork("the PDF's Illustrator data is empty");
      return false;
    }
  } else {
    noArtwork(kNeither);
    return false;
  }
  for (;;) {
    // Taken before the search, which moves readPos, so that the marks are looked for in just the
    // stretch that was searched.
    const long from = readPos;
    const bool found = SearchForString("%%EndSetup");
    notePrologMarks(from, found ? readPos : valid);
    if (found) break;
    if (!RefillDataBuffer()) {
      noArtwork("no Illustrator prolog: the setup never ends (no %%EndSetup line)");
      return false;
    }
  }

  char line[kLineSize];
  for (;;) {
    const bool more = GetParseLine(line);
    // The last line of the data counts too, when anything is on it.
    if (!more && line[0] == 0) break;
    int type = IDLineType(line);
    // ParseLine's answer replaces type 29 before LogData sees it. A type 3 from either source ends
    // the loop, but only after it has been logged.
    if (type == 29) type = ParseLine(line);
    LogData(type, line);
    if (type == 3 || !more) break;
  }
  endOfArtwork();
  return true;
}

void AIParser::endOfArtwork() {
  if (singleOutline) return;
  // Data cut short inside a layer or a group: what was painted is kept as an
  // end-of-layer line would keep it, an unpainted path is dropped.
  if (byLayer) {
    if (curProfile) FinishedPath(ePathType(layerPaintKind()), true);
    return;
  }
  // An outline still open inside a group is dropped; only one at depth 0 gets as far as
  // FinishPath. The open groups are then closed one by one until depth is 0 again.
  if (curOutline && depth > 0) {
    delete curOutline;
    curOutline = nullptr;
    curCurve = -1;
  }
  if (curOutline) FinishPath(false);
  while (depth > 0) {
    --depth;
    FinishedPath(kPathEndGroup, false);
  }
}

// Compares all four components exactly, so colours that differ by the slightest rounding get
// separate entries. Null when there is no match.
AIColorEntry* AIParser::getColorEntry(const Color& c) {
  for (int i = 0; i < colors.count; ++i) {
    const Color& e = colors.data[i]->color;
    if (e.r == c.r && e.g == c.g && e.b == c.b && e.a == c.a) return colors.data[i];
  }
  return nullptr;
}

// Does not look for duplicates; setColorEntry does that first. The list owns the entry once add
// succeeds, so a throw before that must delete it here.
AIColorEntry* AIParser::addColorEntry(const char* name, const Color& color, MaterialX* material) {
  AIColorEntry* entry = new AIColorEntry;
  copyCut(entry->name, name, sizeof entry->name);
  entry->color = color;
  entry->material = material;
  try {
    colors.add(entry);
  } catch (...) {
    delete entry;
    throw;
  }
  return entry;
}

AIColorEntry* AIParser::setColorEntry(const Color& color) {
  if (AIColorEntry* found = getColorEntry(color)) return found;
  char name[64];
  // With three entries in the list the new one is named "AIColor 4".
  std::snprintf(name, sizeof name, "AIColor %d", colors.count + 1);
  return addColorEntry(name, color, nullptr);
}

// Setting endOfData along with dataError lets the reading loops run out in the normal way, without
// a check for errors at each step.
void AIParser::dataFailure(const char* what) {
  if (!dataError) noArtwork(what);
  dataError = true;
  endOfData = true;
}

void AIParser::noArtwork(const char* why) {
  // Inner steps know the precise reason and speak first; the broader messages of their callers are
  // then ignored and not reported.
  if (errMessage[0]) return;
  copyCut(errMessage, why, sizeof errMessage);
  Diagnostics::report("Artwork \"%s\": %s", fileSpec.name, why);
}
