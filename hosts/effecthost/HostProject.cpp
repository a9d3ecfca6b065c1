/*
 * Saves a project of effect instances to one file and opens it again. The file is lines of words
 * (mark, composition, instance count, then each instance's parameter values) with each instance's
 * flattened sequence data as raw bytes after its size. Opening first parses and checks the whole
 * file into plain records, without a call to the plug-in, and then builds live instances from
 * them. The parser checks parameters against the host's definitions, so the host must have set up
 * the plug-in's parameters before a project is opened.
 */
#include "hosts/effecthost/HostProject.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unistd.h>

namespace {

// Two words with one space: readProject splits the first line and joins it again to compare.
constexpr const char* kMagic = "HalvorenEffectHostProject 1";
constexpr size_t kMaxInstances = 1000;
constexpr uint64_t kMaxSequenceBytes = 1ull << 30;
constexpr uint64_t kMaxFileBytes = 4ull << 30;
constexpr double kMaxFramesPerSecond = 1000.0;

// Numbers in the C way, whatever the locale.
std::string number(double v) {
  char text[64];
  // Without a precision, to_chars gives the shortest text that from_chars reads back as the same
  // double, so values survive a save and an open exactly.
  const auto [end, ec] = std::to_chars(text, text + sizeof text, v);
  return ec == std::errc() ? std::string(text, end) : "0";
}

// False makes the saver skip the parameter, which then gets its default when the project is
// opened. The types here must match those readInstance accepts, or a saved file would be refused.
bool storedValue(const PF_ParamDef& def, std::string& text) {
  switch (def.param_type) {
    case PF_Param_CHECKBOX: text = std::to_string(def.u.bd.value); return true;
    case PF_Param_FIX_SLIDER: text = std::to_string(def.u.fd.value); return true;
    case PF_Param_FLOAT_SLIDER: text = number(def.u.fs_d.value); return true;
    default: return false;
  }
}

// A reader over the file's bytes: whole lines of space-separated words, and
// runs of raw bytes.
class Reader {
 public:
  // Keeps a reference, so the bytes must outlive the reader.
  explicit Reader(const std::string& bytes_) : bytes(bytes_) {}

  // Succeeds just for a line that ends in a line break, and moves on only then. Two spaces in a
  // row give an empty word, which fails as a number or shifts the word count.
  bool line(std::vector<std::string>& words) {
    words.clear();
    const size_t end = bytes.find('\n', at);
    if (end == std::string::npos) return false;
    size_t i = at;
    while (i < end) {
      const size_t space = bytes.find(' ', i);
      const size_t stop = space == std::string::npos || space > end ? end : space;
      words.push_back(bytes.substr(i, stop - i));
      i = stop + 1;
    }
    at = end + 1;
    return true;
  }
  bool raw(uint64_t count, std::vector<char>& out) {
    // Compared with what is left, not as at + count, which a huge count from the file could
    // overflow.
    if (count > bytes.size() - at) return false;
    out.assign(bytes.begin() + long(at), bytes.begin() + long(at + count));
    at += size_t(count);
    // The run ends with a line break of its own.
    if (at >= bytes.size() || bytes[at] != '\n') return false;
    ++at;
    return true;
  }
  bool atEnd() const { return at == bytes.size(); }

 private:
  const std::string& bytes;
  size_t at = 0;
};

template <class T>
bool parse(const std::string& word, T& value) {
  const char* end = word.data() + word.size();
  const auto [stop, ec] = std::from_chars(word.data(), end, value);
  // The whole word must be used up: "12x" stops at the x and is refused.
  return ec == std::errc() && stop == end;
}

// "KEY" then the numbers asked for.
template <class... T>
bool keyed(Reader& reader, const char* key, T&... values) {
  std::vector<std::string> words;
  if (!reader.line(words) || words.size() != 1 + sizeof...(T) || words[0] != key) return false;
  size_t i = 1;
  // The fold runs left to right and stops at the first failure, so words and values pair up in
  // order. Earlier values may already be overwritten when it returns false.
  return (parse(words[i++], values) && ...);
}

bool fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

struct StoredInstance {
  std::vector<std::pair<int, PF_ParamDef>> values;
  std::vector<char> sequence;
};

bool readInstance(Reader& reader, const EffectHost& host, StoredInstance& stored, std::string* error) {
  size_t count = 0;
  if (!keyed(reader, "values", count) || count > host.definitions.size())
    return fail(error, "a parameter count that does not fit the plug-in");
  for (size_t k = 0; k < count; ++k) {
    std::vector<std::string> words;
    int index = 0, type = 0;
    if (!reader.line(words) || words.size() != 3 || !parse(words[0], index) || !parse(words[1], type))
      return fail(error, "an unreadable parameter value");
    // Indices start at 1 because 0 is the input layer, which has no definition: index 3 is
    // definitions[2]. The type must match too, as it decides which member of the value's union is
    // read.
    if (index < 1 || size_t(index) > host.definitions.size() || host.definitions[size_t(index) - 1].param_type != type)
      return fail(error, "a parameter value that does not fit the plug-in's parameters");
    // Starts from the definition, so that the rest of the record is filled in and just the value
    // comes from the file.
    PF_ParamDef value = host.definitions[size_t(index) - 1];
    bool read = false;
    switch (type) {
      case PF_Param_CHECKBOX: read = parse(words[2], value.u.bd.value); break;
      case PF_Param_FIX_SLIDER: read = parse(words[2], value.u.fd.value); break;
      case PF_Param_FLOAT_SLIDER:
        // from_chars also accepts "inf" and "nan", hence the extra test.
        read = parse(words[2], value.u.fs_d.value) && std::isfinite(value.u.fs_d.value);
        break;
      default: break;
    }
    if (!read) return fail(error, "an unreadable parameter value");
    stored.values.emplace_back(index, value);
  }
  uint64_t size = 0;
  if (!keyed(reader, "sequence", size) || size > kMaxSequenceBytes || !reader.raw(size, stored.sequence))
    return fail(error, "a sequence record whose size does not fit the file");
  return true;
}

bool readProject(const std::string& bytes, const EffectHost& host, HostComposition& composition,
                 std::vector<StoredInstance>& instances, std::string* error) {
  Reader reader(bytes);
  std::vector<std::string> words;
  if (!reader.line(words) || words.size() != 2 || words[0] + " " + words[1] != kMagic)
    return fail(error, "not an effect host project");
  HostComposition c;
  // The rate's test is written as a negated range so that a NaN, which fails every comparison, is
  // refused as well.
  if (!keyed(reader, "composition", c.width, c.height, c.framesPerSecond, c.frames) || c.width < 1 ||
      c.width > kMaxCompositionSide || c.height < 1 || c.height > kMaxCompositionSide ||
      !(c.framesPerSecond > 0 && c.framesPerSecond <= kMaxFramesPerSecond) || c.frames < 1 ||
      c.frames > kMaxCompositionFrames)
    return fail(error, "an unusable composition");
  size_t count = 0;
  if (!keyed(reader, "instances", count) || count > kMaxInstances) return fail(error, "an unusable instance count");
  instances.resize(count);
  for (StoredInstance& stored : instances)
    if (!readInstance(reader, host, stored, error)) return false;
  if (!reader.atEnd()) return fail(error, "bytes after the last instance");
  // Handed over once the whole file is accepted; on failure the caller's composition is unchanged,
  // though the instances may be partly filled.
  composition = c;
  return true;
}

// Writes through a temporary file in the same folder, renamed over the old one.
bool writeFile(const std::string& path, const std::string& bytes, std::string* error) {
  // The process id keeps two processes that save to the same path from sharing a temporary file.
  // Until the rename succeeds, the old file stays as it was.
  const std::string temporary = path + ".saving." + std::to_string(getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Closed before the test, because buffered bytes may fail to reach the disk only at this
    // flush.
    out.close();
    if (!out) {
      std::remove(temporary.c_str());
      return fail(error, "cannot write " + path);
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    std::remove(temporary.c_str());
    return fail(error, "cannot write " + path + ": " + ec.message());
  }
  return true;
}

}  // namespace

void UseHostComposition(EffectHost& host, const HostComposition& composition) {
  constexpr A_long kFrameUnits = 100;
  host.width = A_long(composition.width);
  host.height = A_long(composition.height);
  host.timeStep = host.localTimeStep = kFrameUnits;
  // A frame is 100 units long, so the rate keeps two decimals: 29.97 frames a second gives a scale
  // of 2997, and 2997 / 100 is 29.97 again.
  host.timeScale = A_u_long(std::lround(composition.framesPerSecond * kFrameUnits));
  host.totalTime = A_long(composition.frames) * kFrameUnits;
  // The effect's layer spans the composition, as a layer added to it does:
  // the editor takes its frames from the layer.
  host.layerInPoint = A_Time{0, host.timeScale};
  host.layerDuration = A_Time{host.totalTime, host.timeScale};
}

bool LooksLikeHostProject(const std::string& bytes) { return bytes.rfind(std::string(kMagic) + "\n", 0) == 0; }

// The file is built in memory and written at the end, so an instance that fails to flatten or come
// back leaves the file at the path untouched.
bool SaveHostProject(EffectHost& host, HostProject& project, const std::string& path, std::string* error) {
  const HostComposition& c = project.composition;
  std::string file = std::string(kMagic) + "\n";
  file += "composition " + std::to_string(c.width) + " " + std::to_string(c.height) + " " + number(c.framesPerSecond) +
          " " + std::to_string(c.frames) + "\n";
  file += "instances " + std::to_string(project.instances.size()) + "\n";
  for (size_t i = 0; i < project.instances.size(); ++i) {
    EffectHost::Instance& instance = *project.instances[i];
    if (PF_Err err = host.send(PF_Cmd_SEQUENCE_FLATTEN, &instance))
      return fail(error, "instance " + std::to_string(i + 1) + " does not flatten (" + std::to_string(err) + ": " +
                             host.out.return_msg + ")");
    // Copied between the two commands, while the instance still holds the flattened record; the
    // re-setup may replace it.
    const std::vector<char> sequence = host.heap.bytes(instance.sequence);
    // Each flatten is followed by its own re-setup, as the host does: the
    // plug-in keeps the live record of the last flatten only.
    if (PF_Err err = host.send(PF_Cmd_SEQUENCE_RESETUP, &instance))
      return fail(error, "instance " + std::to_string(i + 1) + " does not come back (" + std::to_string(err) + ": " +
                             host.out.return_msg + ")");
    std::string values;
    size_t count = 0;
    // Skips the input layer at 0; k is the same index that readInstance checks.
    for (size_t k = 1; k < instance.values.size(); ++k) {
      std::string text;
      if (!storedValue(instance.values[k], text)) continue;
      values += std::to_string(k) + " " + std::to_string(instance.values[k].param_type) + " " + text + "\n";
      ++count;
    }
    file += "values " + std::to_string(count) + "\n" + values;
    file += "sequence " + std::to_string(sequence.size()) + "\n";
    // The bytes may contain line breaks themselves, so the reader goes by the size above and not
    // by lines.
    file.append(sequence.begin(), sequence.end());
    file += "\n";
  }
  return writeFile(path, file, error);
}

bool OpenHostProject(EffectHost& host, const std::string& path, HostProject& project, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail(error, "cannot open " + path);
  in.seekg(0, std::ios::end);
  const std::streamoff length = in.tellg();
  in.seekg(0);
  // Checked before the allocation below; tellg answers -1 when the position cannot be told.
  if (length < 0 || uint64_t(length) > kMaxFileBytes) return fail(error, "cannot read " + path);
  std::string bytes(size_t(length), '\0');
  if (!in.read(bytes.data(), length)) return fail(error, "cannot read " + path);

  HostComposition composition;
  std::vector<StoredInstance> stored;
  if (!readProject(bytes, host, composition, stored, error)) {
    if (error) *error = path + ": " + *error;
    return false;
  }
  HostProject opened;
  opened.composition = composition;
  // Set before the instances are made, so that the plug-in sees the project's size and times
  // during their re-setup.
  UseHostComposition(host, composition);
  for (size_t i = 0; i < stored.size(); ++i) {
    auto instance = std::make_unique<EffectHost::Instance>();
    host.defaultValues(*instance);
    // Laid over the defaults, and before the re-setup, which sends the values the instance holds.
    for (const auto& [index, value] : stored[i].values) instance->values[size_t(index)] = value;
    if (PF_Err err = host.resetupFrom(*instance, stored[i].sequence)) {
      // This instance is not in the opened project yet, so closing that project would miss its
      // handle.
      host.heap.dispose(instance->sequence);
      CloseHostProject(host, opened);
      return fail(error, path + ": instance " + std::to_string(i + 1) + " does not open (" + std::to_string(err) +
                             ": " + host.out.return_msg + ")");
    }
    opened.instances.push_back(std::move(instance));
  }
  // The old project is closed after every new instance has opened, so a failed open leaves its
  // instances alive. Until here both sets exist side by side.
  CloseHostProject(host, project);
  project = std::move(opened);
  return true;
}

// An instance has no destructor that gives up its sequence data, so the set-down must be sent
// before the list is cleared. Errors from it are ignored, and an instance without sequence data is
// just dropped.
void CloseHostProject(EffectHost& host, HostProject& project) {
  for (auto& instance : project.instances)
    if (instance->sequence) host.send(PF_Cmd_SEQUENCE_SETDOWN, instance.get());
  project.instances.clear();
}
