#include "core/Buffer.h"

#include <cstdlib>

#include "core/Failure.h"
#include "platform/memory/MemoryManager.h"

Buffer::Buffer() = default;

Buffer::Buffer(unsigned long size) { resize(size); }

// The block is freed whatever size was last recorded, so a buffer shrunk to 0 does not
// leak it.
Buffer::~Buffer() { std::free(m_Block); }

void Buffer::resize(unsigned long size) {
  if (m_Block && size <= m_Capacity) {
    m_Size = size;
    return;
  }
  if (size > kMaxBlockSize) throw Failure::allocation("buffer beyond the largest block");
  void* grown = std::realloc(m_Block, size ? size : 1);
  if (!grown) throw Failure::allocation("buffer");
  m_Block = static_cast<char*>(grown);
  m_Size = m_Capacity = size;
}
