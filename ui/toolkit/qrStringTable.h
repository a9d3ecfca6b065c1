// qrStringTable: the interface texts of the system by number. The
// application object owns one and fills it at start-up; GetAppStringPtr
// (qrAppString.h) reads from it for every label, menu item and message.
//
// Texts stay in the order they were added; a number added twice keeps both
// and lookups find the first. Texts never change once added, so a pointer
// handed out stays valid as long as the table.
#pragma once

#include <list>
#include <string>

class qrStringTable {
 public:
  qrStringTable() = default;
  qrStringTable(const qrStringTable&) = delete;
  qrStringTable& operator=(const qrStringTable&) = delete;
  virtual ~qrStringTable() = default;

  virtual void AddStringToTable(long id, char* text) { NewString(id, reinterpret_cast<unsigned char*>(text)); }
  virtual void AddStringToTable(long id, unsigned char* text) { NewString(id, text); }
  // The stored text, or null when the number is absent. A buffer, when
  // given, is emptied first and then receives the text and its NUL; it must
  // hold the whole text.
  virtual char* GetStringID(long id, unsigned char* buffer) { return InternalStringFetch(id, buffer); }
  virtual char* GetStringID(long id, char* buffer) {
    return InternalStringFetch(id, reinterpret_cast<unsigned char*>(buffer));
  }
  virtual void Initialize() {}
  virtual void NewString(long id, unsigned char* text);
  virtual char* InternalStringFetch(long id, unsigned char* buffer);

 private:
  struct stringTableItem {
    long id;
    std::string text;
  };
  std::list<stringTableItem> m_Items;  // a list, so texts never move
};
