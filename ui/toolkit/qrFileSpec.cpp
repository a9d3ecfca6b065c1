/*
 * Keeps a file location as a platform record plus fixed-size name texts, and reads and writes raw
 * bytes through a descriptor opened on it. A dialog's result arrives through takeRecord; qrFile
 * then asks the location for its path, which is built from the record and not from the texts. A
 * qrFile must be opened before data can move, and it stays open until it is destroyed.
 */
#include "ui/toolkit/qrFileSpec.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "core/AFileSpec.h"
#include "core/TrackAllocation.h"
#include "platform/files/FileErrors.h"
#include "platform/files/TypeCreator.h"
#include "ui/toolkit/qrFileKinds.h"

namespace {

// Cuts text to 259 bytes and treats null as empty. strncpy adds no terminator when it cuts, so the
// last byte is set by hand.
void copyText(char* dst, const char* src) {
  std::strncpy(dst, src ? src : "", qrFileSpec::kTextSize - 1);
  dst[qrFileSpec::kTextSize - 1] = 0;
}

}  // namespace

qrFileSpec::qrFileSpec(bool) { Initialize(); }

qrFileSpec::qrFileSpec(FSSpec* record) {
  Initialize();
  if (record) takeRecord(*record);
}

// Sets the two texts only; the record, from which GetPath works, stays empty.
qrFileSpec::qrFileSpec(const char* path) {
  Initialize();
  copyText(m_FullPath, path);
  copyText(m_FileName, path);
}

void qrFileSpec::Initialize() {
  m_FullPath[0] = m_FileName[0] = m_FolderPath[0] = 0;
  m_Record = FSSpec{};
}

qrFileSpec& qrFileSpec::operator=(const qrFileSpec& other) {
  if (this == &other) return *this;
  std::memcpy(m_FullPath, other.m_FullPath, kTextSize);
  std::memcpy(m_FileName, other.m_FileName, kTextSize);
  std::memcpy(m_FolderPath, other.m_FolderPath, kTextSize);
  m_Record = other.m_Record;
  return *this;
}

void qrFileSpec::takeRecord(const FSSpec& record) {
  m_Record = record;
  copyText(m_FullPath, record.name);
  copyText(m_FileName, record.name);
}

// The location is borrowed and must outlive this object; the other constructor makes its own copy,
// which the destructor deletes.
qrFile::qrFile(qrFileSpec* spec) : m_Spec(spec) {}

qrFile::qrFile(AFileSpec* location) : m_Spec(nullptr) {
  // The location's record is the file: the new file location takes it whole.
  m_OwnedSpec = new qrFileSpec(location ? &location->spec : nullptr);
  m_Spec = m_OwnedSpec;
}

qrFile::~qrFile() {
  if (m_Descriptor >= 0) ::close(m_Descriptor);
  delete m_OwnedSpec;
}

long qrFile::open(eOpenType type, uint32_t fileType, bool write) {
  // A file that is already open is refused, so its descriptor is not lost.
  if (!m_Spec || m_Descriptor >= 0) return 1;
  const std::string path = m_Spec->GetPath();
  if (path.empty()) return 1;
  if (type == eCreate || type == eCreateNew) {
    // O_EXCL makes creation fail if the file exists. This descriptor serves to set the type and
    // creator; the file is then opened again with the access the caller asked for.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return 1;
    FSSetTypeCreator(fd, fileType, qrFileKinds::code("HVN "));
    ::close(fd);
  }
  m_Descriptor = ::open(path.c_str(), (write ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  return m_Descriptor >= 0 ? 0 : 1;
}

long qrFile::OpenFile(eOpenType type, bool write) { return open(type, qrFileKinds::code("TEXT"), write); }

long qrFile::OpenFile(eOpenType type, unsigned long fileType, bool write) {
  m_ResourceFork = true;
  return open(type, uint32_t(fileType), write) == 0 ? 0 : fnfErr;
}

long qrFile::WriteData(void* data, long count) {
  if (m_Descriptor < 0 || count < 0) return 1;
  const char* p = static_cast<const char*>(data);
  // write may take fewer bytes than asked, so the loop goes on with the rest. After a failure,
  // bytes already written stay in the file.
  while (count > 0) {
    const ssize_t n = ::write(m_Descriptor, p, size_t(count));
    if (n <= 0) return 1;
    p += n;
    count -= n;
  }
  return 0;
}

long qrFile::ReadData(void* data, long count) {
  if (m_Descriptor < 0 || count <= 0) return 0;
  char* p = static_cast<char*>(data);
  long total = 0;
  while (total < count) {
    const ssize_t n = ::read(m_Descriptor, p + total, size_t(count - total));
    // End of file and a read error both stop here, and the caller gets the count so far.
    if (n <= 0) break;
    total += n;
  }
  return total;
}

Handle CreateOpenHandle(unsigned long creator, short count, qrFileSpec::eFileTypes* kinds) {
  if (count < 1 || !kinds) return nullptr;
  // Three kinds need 24 bytes: the codes fill bytes 8 to 19, and the bytes not set below stay zero
  // from the cleared allocation.
  Handle list = TrackNewHandleClear("CreateOpenHandle", static_cast<unsigned long>(count) * 4 + 12);
  if (!list) return nullptr;
  char* bytes = *list;
  const OSType signature = static_cast<OSType>(creator);
  std::memcpy(bytes, &signature, 4);
  const int16_t n = count;
  std::memcpy(bytes + 6, &n, 2);
  for (short i = 0; i < count; ++i) {
    const OSType type = qrFileKinds::kindTypeCode(kinds[i]);
    std::memcpy(bytes + 8 + 4 * i, &type, 4);
  }
  return list;
}
