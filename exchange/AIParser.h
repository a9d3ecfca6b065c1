// AIParser: reads Illustrator artwork into outline profiles of a scene.
//
// PostScript-based files are read directly; PDF-based files through the
// container reader (AIParserPDF.cpp), which finds the artwork's private
// PostScript-based streams and serves them, decompressed, into the same
// line buffer. From there everything is shared: lines are cut, classified,
// tokenised and run against a small path machine that builds CompositeCurve2
// outlines into ProfileI members, with one profileInfo record per outline
// set for the caller (object name, fill and stroke colours).
//
// One file per parser; the operand stack is shared by every parser of the
// process, so reads never run in parallel.
#pragma once

#include <zlib.h>

#include <list>

#include "core/AFile.h"
#include "core/AFileSpec.h"
#include "core/Color.h"
#include "core/qrArrayClass.h"

class CompositeCurve2;
class MaterialX;
class ProfileI;
class Scene;

// The paint kind passed when a path or a group ends.
enum ePathType {
  kPathFilledStroked = 0,
  kPathFilled = 1,
  kPathStroked = 2,  // or unpainted
  kPathEndGroup = 3,
  kPathEndCompound = 4,
};

// One outline set handed to the caller.
struct profileInfo {
  ProfileI* profile = nullptr;
  char name[256] = {};
  bool fillUnset = true;
  Color fill;
  bool strokeUnset = true;
  Color stroke;
};

struct AIColorEntry {
  char name[256] = {};
  Color color;
  MaterialX* material = nullptr;  // the caller's, for colours it made materials of
};

// The operand stack of the line being run, shared by all parsers.
struct qrParseStack {
  static constexpr int kEntries = 200;
  static constexpr int kEntrySize = 260;
  char entries[kEntries][kEntrySize];
  int curStackItem = 0;
};

class AIParser {
 public:
  // Results of getErrCode.
  enum eAIError { kNoError = 0, kCannotOpen = 1, kNoArtwork = 2 };

  static constexpr long kBufferCapacity = 20480;
  static constexpr long kFileBufferSize = 512000;
  static constexpr int kLineSize = 260;   // a line holds at most 259 characters
  static constexpr int kLayerSize = 260;  // layer names likewise

  explicit AIParser(Scene* scene);
  virtual ~AIParser();
  AIParser(const AIParser&) = delete;
  AIParser& operator=(const AIParser&) = delete;

  // Reads the whole file: by-layer, wanted layer (or null), single-outline,
  // ignore-groups. True on success; getErrCode tells why not.
  virtual bool processAIFile(bool byLayer, const char* layerName, bool singleOutline, bool ignoreGroups);
  virtual void setFile(const AFileSpec* spec);
  // Frees every record and empties the list.
  virtual void clearProfileList();
  virtual std::list<profileInfo*>& getProfileList() { return records; }
  virtual int getErrCode() const { return errCode; }
  virtual int getErrLineNum() const { return errLine; }
  // Why the last read failed, for the user ("" after a success).
  const char* getErrMessage() const { return errMessage; }

  // The colour-table entry of exactly this colour, made ("AIColor %d") when missing.
  AIColorEntry* setColorEntry(const Color& color);
  AIColorEntry* getColorEntry(const Color& color);
  AIColorEntry* addColorEntry(const char* name, const Color& color, MaterialX* material);
  int colorEntryCount() const { return colors.count; }
  AIColorEntry* colorEntry(int i) const { return colors.data[i]; }

  // Unescapes a layer name in place.
  static void massageIncomingFilename(char* name);

 protected:
  virtual void FinishedPath(ePathType kind, bool force);
  virtual void Initialize();
  virtual void NewProfile();
  virtual void FinishProfile(ePathType kind);
  virtual bool OpenParseFile();
  virtual void AllocReadDataBuffer(long fileSize);
  virtual bool LocateLayerStart();
  virtual bool RefillDataBuffer();
  virtual bool AdvanceDataBuffer();
  virtual bool SearchForString(const char* text);
  virtual bool GetParseLine(char* line);
  virtual int IDLineType(const char* line);
  virtual int ParseLine(const char* line);
  virtual void DoMoveTo(int xEntry, int yEntry, bool lineEnd);
  virtual void ExecuteMoveTo(bool atLineEnd);
  virtual void AttachCurves() {}
  virtual void AddCurrentCurve() { curCurve = -1; }
  virtual void AddStackXY(int xEntry, int yEntry);
  virtual void AppendBezierCurve();
  virtual void InsertBezierCurve();
  virtual void DoLinearCurve();
  virtual void DoBezierCurve();
  virtual void AllocPath();
  virtual void ClosePath(bool keep) { FinishPath(keep); }
  virtual void FinishPath(bool keep);
  virtual void LogData(int type, const char* line);
  virtual void LogRawData(const char*) {}
  virtual void AddCurveToPath();
  virtual void GrabGrayColor(Color& color);
  virtual void GrabCMYKColor(Color& color);
  virtual void GrabRGBColor(Color& color);

  // The PDF container (AIParserPDF.cpp, AIParserInflate.cpp).
  virtual bool ParsePDF();
  virtual void NextPDFLine();
  virtual bool LoadPDFBuffer(long offset, long length);
  virtual long GetPDFObjectByNumber(long number, long generation);
  virtual long GetPDFObjectByString(const char* key, long maxChars);
  virtual long SearchPDFForString(const char* text, long maxChars, bool returnStart, bool move);
  virtual void LoadPDFDataObject();

 private:
  struct XrefEntry {
    long number = 0;
    long generation = 0;
    long offset = 0;
  };
  struct PrivateStream {
    long number = 0;
    long generation = 0;
    bool compressed = false;
    long offset = 0;
    long length = 0;
  };
  enum class Paint { kGroup, kLayer, kEver };

  // Buffer helpers.
  bool refillFromFile(long freeSpace, long* produced);
  bool refillFromStream(long freeSpace, long* produced);
  bool inflateInto(char* dst, long room, long* produced, bool* done);
  void endDecompression();
  void dataFailure(const char* what);
  // Records why the file yields no artwork (the first reason stands) and reports it.
  void noArtwork(const char* why);
  // Why a file that was read through gave no outline.
  const char* whyNoOutline() const;
  int outlineCount() const;
  // Notes the marks of an Illustrator prolog in data[from, to).
  void notePrologMarks(long from, long to);
  // Bounded number reads from the window at the read position: whitespace
  // first, then the digits; false (position unmoved) when there is no number.
  bool readWindowLong(long* value);
  bool readWindowToken(char* token, int size);
  // The container steps.
  bool readCrossReference(long fileSize);
  bool findPrivateDictionary(long* privateIndex);
  bool readPrivateKeys(long dictOffset);
  bool readStreamHeader(PrivateStream& stream, long fileSize);
  bool streamLength(PrivateStream& stream, long dictEnd);

  // Operand helpers.
  static bool entryNumber(int i, float* value);
  float entryOrZero(int i) const;
  void clearStack();
  int layerPaintKind() const;
  bool paintFS(Paint which) const { return flagsFS[int(which)]; }
  bool paintF(Paint which) const { return flagsF[int(which)]; }
  void setPaint(bool filledAndStroked);
  void colorOperator(int type);
  void dropLastRecord();
  void endOfArtwork();
  void bezierSegment(int operandPoints);
  void layerNameLine(const char* line);
  void recordColor(const Color& color) { setColorEntry(color); }
  CompositeCurve2* outline() const { return curOutline; }

  Scene* scene;
  AFileSpec fileSpec;
  AFile* file = nullptr;
  int errCode = kNoError;
  int errLine = 0;
  char errMessage[160] = {};

  // The data buffer: capacity plus a terminating zero.
  char* data = nullptr;
  long valid = 0;
  long readPos = -1;
  bool endOfData = false;
  bool dataError = false;
  int dataKind = 0;  // 0 unknown, 1 PostScript-based, 2 PDF-based

  bool byLayer = false;
  bool singleOutline = false;
  bool ignoreGroups = false;
  bool filter = false;
  char wantedLayer[kLayerSize] = {};
  bool applyLayer = false;

  char layerName[kLayerSize] = {};
  bool skipLayer = false;
  bool layerNameSeen = false;
  bool inClipGroup = false;
  bool inCropMarks = false;
  bool unpaintedCountsAsPainted = false;
  // What tells why a file gave no outline: other programs' PostScript lacks
  // the Illustrator prolog and writes several operators to a line.
  bool illustratorProlog = false;
  bool severalOperatorsOnALine = false;

  int depth = 0;
  int paintedPaths = 0;
  bool flagsFS[3] = {};
  bool flagsF[3] = {};

  CompositeCurve2* curOutline = nullptr;
  int curCurve = -1;  // index into the outline's curves, -1 for none
  float pendingX = 0, pendingY = 0;
  bool pending = false;
  bool lineEnd = false;
  bool skipSegments = false;

  Color fillColor;
  Color strokeColor;
  bool fillSet = false;
  bool strokeSet = false;

  qrArrayClass<AIColorEntry*> colors;
  ProfileI* curProfile = nullptr;
  profileInfo* curRecord = nullptr;
  std::list<profileInfo*> records;
  long inputCounter = 1;
  long objectCounter = 1;
  long groupCounter = 1;

  // The PDF container.
  long fileSize = 0;
  long windowOffset = -1;
  qrArrayClass<XrefEntry> xref;
  qrArrayClass<PrivateStream> streams;
  int nextStream = 0;
  long streamLeft = 0;
  bool streamCompressed = false;
  char* inflateInput = nullptr;
  z_stream* zstream = nullptr;
  bool decompressing = false;

  static qrParseStack stack;
};
