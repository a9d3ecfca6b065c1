/*
 * Appends interface texts to a list and finds them by a linear search from the front, treating a
 * null text as an empty one.
 */
#include "ui/toolkit/qrStringTable.h"

#include <cstring>

void qrStringTable::NewString(long id, unsigned char* text) {
  m_Items.push_back({id, text ? reinterpret_cast<const char*>(text) : ""});
}

char* qrStringTable::InternalStringFetch(long id, unsigned char* buffer) {
  if (buffer) buffer[0] = 0;
  for (stringTableItem& item : m_Items)
    if (item.id == id) {
      if (buffer) std::memcpy(buffer, item.text.c_str(), item.text.size() + 1);
      return item.text.data();
    }
  return nullptr;
}
