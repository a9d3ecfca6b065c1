// Buffer: a resizable block of bytes.
#pragma once

class Buffer {
 public:
  Buffer();
  // Throws an allocation Failure when the block cannot be had.
  explicit Buffer(unsigned long size);
  ~Buffer();
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;

  // Growing keeps the contents; shrinking keeps the block and records the smaller size.
  // Throws an allocation Failure when no block results.
  void resize(unsigned long size);

  char* data() const { return m_Block; }
  unsigned long size() const { return m_Size; }

 private:
  char* m_Block = nullptr;
  unsigned long m_Size = 0;
  unsigned long m_Capacity = 0;  // bytes the block really holds
};
