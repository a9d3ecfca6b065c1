// qrFileSpec: the toolkit's file location (the platform file record
// with its name text) and the dialogs through which the user picks files:
// open (plain and with a composite option), open artwork with import
// options, locate a missing image, save with a format menu, and export and
// import objects with their options. Every dialog is the platform's file
// dialog (platform/files/FileDialog.h) with a custom area from the item
// lists 3133 to 3139, filtered as qrFileKinds says.
//
// qrFile: a minimal file on a qrFileSpec that reads and writes raw bytes.
#pragma once

#include <cstdint>

#include "platform/files/FSSpec.h"
#include "platform/memory/MacTypes.h"

class AFileSpec;
struct OpaqueWindowPtr;

class qrFileSpec {
 public:
  // The file kinds of qrFileKinds.h.
  enum eFileTypes : int32_t {
    eIllustrator = 0,
    ePicture = 1,
    ePICT = 2,
    eTarga = 3,
    eJPEG = 4,
    eMaterialLibrary = 6,
    eObjectStyleLibrary = 7,
    eLightLibrary = 8,
    eLightingStyleLibrary = 9,
    ePlastiquorProject = 10,
    eProject = 11,
    eElectricImage = 12,
    eCinema4D = 13,
    eLightWave = 16,
    e3DStudio = 17,
    eObjects = 18,
    eOtherFile = 20,
    eQuickTimeMovie = 21,
    eAVIMovie = 22,
    ePDF = 23,
    ePhotoshop = 24,
  };
  enum eExportTypes : int32_t {
    eExportQRO = 0,
    eExportFACT = 1,
    eExportC4D = 2,
    eExportOBJ = 3,
    eExportDXF = 4,
    eExportLWO = 5,
    eExport3DS = 6,
    eExportAllAcceptable = 7,
    eExportAllFiles = 8,
    eExportNone = -1,
  };
  enum eExportObjects : int32_t { eExportSelected = 0, eExportVisible = 1, eExportAll = 2 };
  enum eExportQuality : int32_t { eQualityDraft = 0, eQualityFull = 1 };
  static constexpr int kTextSize = 260;

  explicit qrFileSpec(bool unused = false);
  explicit qrFileSpec(FSSpec* record);
  explicit qrFileSpec(const char* path);
  qrFileSpec(const qrFileSpec& other) { *this = other; }
  qrFileSpec& operator=(const qrFileSpec& other);
  virtual ~qrFileSpec() = default;

  virtual bool ChooseAIFileOpen(char* prompt, bool optionsDisabled, bool secondOptionShown, bool* option1,
                                bool* option2, bool* option3, bool* option4, bool* option5, bool plainChooser,
                                OpaqueWindowPtr** window);
  virtual bool ChooseFileOpen(int count, eFileTypes* kinds, char* prompt, char* openLabel, char* cancelLabel);
  virtual bool ChooseFileOpenWithComposite(int count, eFileTypes* kinds, char* prompt, char* openLabel,
                                           char* cancelLabel, bool* composite);
  virtual bool LocateFileOpen(int count, eFileTypes* kinds, char* prompt, bool& stopAsking);
  virtual bool ChooseFileSave(int count, eFileTypes* kinds, char* prompt, char* defaultName, eFileTypes* chosenKind,
                              int* kindIndex);
  virtual FSSpec* GetSystemFSpec() { return &m_Record; }
  virtual char* GetFullPath() { return m_FullPath; }
  virtual char* GetFileNameOnly() { return m_FileName; }
  virtual char* GetFilePathOnly() { return m_FolderPath; }
  virtual void Initialize();

  bool ChooseExportFileSave(char* prompt, eExportTypes& format, eExportObjects& objects, eExportQuality& quality,
                            bool& option, float& scale, bool otherLayout);
  bool ChooseImportFileOpen(char* prompt, eExportTypes& format, float& scale, bool& option);

  // The whole path of the file the record names.
  std::string GetPath() const { return FSSpecPath(m_Record); }

 private:
  friend class qrFileSpecDialogs;
  void takeRecord(const FSSpec& record);

  char m_FullPath[kTextSize];
  char m_FileName[kTextSize];
  char m_FolderPath[kTextSize];
  FSSpec m_Record;
};

// The platform type list of a kind list: a block of count x 4 + 12 bytes
// holding the creator, a 16-bit count at byte 6 and one type code per kind
// from byte 8, each in the machine's order (the platform's type list
// record); null for a count
// below 1 or a failed allocation. Free it with TrackDisposeHandle. The
// dialogs here filter with qrFileKinds instead.
Handle CreateOpenHandle(unsigned long creator, short count, qrFileSpec::eFileTypes* kinds);

class qrFile {
 public:
  enum eOpenType : int32_t { eOpenExisting = 0, eOpenExisting2 = 1, eCreate = 2, eCreateNew = 3 };

  explicit qrFile(qrFileSpec* spec);
  explicit qrFile(AFileSpec* location);
  qrFile(const qrFile&) = delete;
  qrFile& operator=(const qrFile&) = delete;
  virtual ~qrFile();

  // The data fork: 0 on success, 1 on failure. Types 2 and 3 create the
  // file first (typed 'TEXT', creator 'HVN ') and fail when it exists.
  virtual long OpenFile(eOpenType type, bool write);
  // The resource fork is not kept on this platform: a file's resources
  // are its data (the picture class reads pictures from the file itself),
  // so this opens the data fork and answers 0 or the file error.
  virtual long OpenFile(eOpenType type, unsigned long fileType, bool write);
  // 0 when every byte was written, 1 otherwise.
  virtual long WriteData(void* data, long count);
  // The number of bytes read.
  virtual long ReadData(void* data, long count);
  virtual void Initialize() {}

 private:
  long open(eOpenType type, uint32_t fileType, bool write);

  qrFileSpec* m_Spec;
  qrFileSpec* m_OwnedSpec = nullptr;
  int m_Descriptor = -1;
  bool m_ResourceFork = false;
};
