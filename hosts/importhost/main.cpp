// importhost: loads the import plug-in, imports a file into an empty
// project and writes what was built as text on standard output.
#include <cstdio>
#include <cstring>
#include <string>

#include "hosts/importhost/ImportHost.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: importhost [--plugin PATH] [--import both|objects|camera] FILE\n");
  return 2;
}

// The button of the plug-in's question each answer stands for.
int answerOf(const char* text) {
  const char* const answers[] = {"both", "objects", "camera"};
  for (int i = 0; i < 3; ++i)
    if (std::strcmp(text, answers[i]) == 0) return i + 1;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string plugin = HALVOREN_DEFAULT_IMPORTER;
  std::string file;
  int answer = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--plugin") == 0 && i + 1 < argc)
      plugin = argv[++i];
    else if (std::strcmp(argv[i], "--import") == 0 && i + 1 < argc) {
      if (!(answer = answerOf(argv[++i]))) return usage();
    } else if (argv[i][0] == '-' || !file.empty())
      return usage();
    else
      file = argv[i];
  }
  if (file.empty()) return usage();
  ImportHost host(plugin);
  if (!host.loaded()) {
    std::fprintf(stderr, "importhost: %s\n", host.loadError().c_str());
    return 3;
  }
  if (A_Err err = host.start()) {
    std::fprintf(stderr, "importhost: the plug-in's registration answered %d\n", int(err));
    return 4;
  }
  const A_Err err = host.importFile(file, answer);
  std::fputs(host.describe().c_str(), stdout);
  if (err) {
    std::fprintf(stderr, "importhost: the import of %s answered %d\n", file.c_str(), int(err));
    return 5;
  }
  return 0;
}
