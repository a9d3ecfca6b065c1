// Swatch records written to text and read back, through the memory stream
// and through a file stream in the scratch folder.
#pragma once

#include <string>

#include "app/styles/TorvaStyle.h"
#include "core/MemCmdIO.h"
#include "tests/core/CommandIOTestStreams.h"

namespace swatchtest {

enum class Stream { Memory, File };

// The record a swatch writes (the swatch is the stream's root, as in its file).
inline std::string save(const TorvaStyle& swatch, Stream kind = Stream::Memory) {
  if (kind == Stream::Memory) return cmdtest::saveToMemory(swatch, 64, false);
  return cmdtest::saveToFile(swatch, cmdtest::tmpPath("swatch-record-save.txt"));
}

// What saveState answers.
inline int saveStatus(const TorvaStyle& swatch) {
  cmdtest::OwnedHandle h(64);
  MemCmdIO io(const_cast<TorvaStyle*>(&swatch));
  io.openOutput(h.h, 0);
  return swatch.saveState(io);
}

// Reads the text into the swatch, the stream's root; the stream's status,
// its message into `message` when given.
inline int load(TorvaStyle& swatch, const std::string& text, Stream kind = Stream::Memory,
                std::string* message = nullptr) {
  if (kind == Stream::Memory) return cmdtest::loadFromMemory(swatch, text, message);
  const std::string path = cmdtest::tmpPath("swatch-record-load.txt");
  cmdtest::writeFile(path, text);
  return cmdtest::loadFromFile(swatch, path, message);
}

// Writes one swatch's record and reads it into another: the read's status
// (-100 when the first swatch wrote no record); the text into `text`.
inline int copyRecord(const TorvaStyle& from, TorvaStyle& into, Stream kind, std::string* text = nullptr) {
  if (saveStatus(from) != 0) return -100;
  const std::string record = save(from, kind);
  if (text) *text = record;
  return load(into, record, kind, nullptr);
}

}  // namespace swatchtest
