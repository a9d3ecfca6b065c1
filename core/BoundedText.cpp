/*
 * Joins formatted pieces in one buffer by writing each at m_length, over the terminator the piece
 * before it left.
 */
#include "core/BoundedText.h"

#include <cstdio>

BoundedText::BoundedText(char* buffer, int size) : m_buffer(buffer), m_size(size > 0 ? size : 1) { m_buffer[0] = 0; }

void BoundedText::append(const char* format, ...) {
  va_list args;
  va_start(args, format);
  appendV(format, args);
  va_end(args);
}

void BoundedText::appendV(const char* format, va_list args) {
  const int wanted = std::vsnprintf(m_buffer + m_length, static_cast<size_t>(m_size - m_length), format, args);
  // vsnprintf answers with the length it wanted, not what it wrote.
  if (wanted < 0) {
    m_buffer[m_length] = 0;
    m_truncated = true;
    return;
  }
  // With m_size 8 and m_length 5, room is 2: a piece wanting 4 leaves 2 characters and m_length 7.
  if (wanted > room()) {
    m_truncated = true;
    m_length = m_size - 1;
  } else {
    m_length += wanted;
  }
}

void BoundedText::clear() {
  m_length = 0;
  m_truncated = false;
  m_buffer[0] = 0;
}
