// Small Illustrator artwork files made by the tests: the PostScript-based
// form, and the PDF-based form that carries it in private data streams.
#pragma once

#include <string>
#include <vector>

namespace artwork_test {

// A PostScript-based file: header, prolog and setup, then the body, the
// page trailer and the end.
std::string postScriptFile(const std::string& body);

struct PdfOptions {
  bool compress = true;  // Flate, or stored
  const char* filter = "/FlateDecode";
  bool lengthByReference = false;   // "/Length n 0 R" and a length object
  bool kidsWithoutBlank = false;    // "/Kids[" rather than "/Kids ["
  bool pieceInfo = true;            // the page names its Illustrator piece information
  long startxrefShift = 0;          // added to the true cross-reference offset
  bool filterOnStoredData = false;  // names the filter but stores the data as it is
  long lengthDelta = 0;             // added to every stream's true length
  std::string keySuffix;            // appended to every private data key
  int emptyBlocks = 0;              // empty stored blocks before the compressed data
};

// A PDF-based file whose private data streams hold the given parts of the
// PostScript-based data, one stream each, in order.
std::string pdfFile(const std::vector<std::string>& parts, const PdfOptions& options = {});

// A PDF of the objects (object k + 1 at index k, the first the catalogue)
// with its cross-reference table and trailer.
std::string pdfOfObjects(const std::vector<std::string>& objects, long startxrefShift = 0);

// Splits data into n nearly equal parts (lines cut anywhere).
std::vector<std::string> splitInto(const std::string& data, int n);

// Writes bytes to a file in the test scratch folder; answers its path. With
// HALVOREN_ARTWORK_SEEDS set, the file is also copied into that folder (the
// fuzz targets' seeds).
std::string writeScratch(const std::string& name, const std::string& bytes);

}  // namespace artwork_test
