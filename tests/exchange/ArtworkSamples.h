// Artwork bodies (what follows "%%EndSetup") shared by the PostScript-based
// and PDF-based tests.
#pragma once

namespace artwork_test {

// An "O": a compound path of the outer square and the hole, filled cyan.
inline const char* const kLetterWithHole =
    "1 0 0 0 k\n*u\n0 0 m\n100 0 l\n100 100 l\n0 100 l\n0 0 l\nf\n25 25 m\n25 75 l\n75 75 l\n75 25 l\n25 25 l\nf\n*U\n";

// A filled and stroked path in RGB, then a filled path with no colour of its own.
inline const char* const kTwoPaths = "1 0 0 Xa\n0 G\n0 0 m\n10 0 l\n10 10 l\nb\n20 0 m\n30 0 l\n30 10 l\nf\n";

inline const char* const kStrokedPath = "0.5 G\n1 w\n0 0 m\n100 100 l\n100 0 0 0 0 100 c\nS\n";

// An empty group, a group of two filled paths.
inline const char* const kGroups = "u\nU\n0.25 g\nu\n0 0 m\n10 0 l\n10 10 l\nf\nu\n20 0 m\n30 0 l\n30 10 l\nf\nU\nU\n";

// Three layers, the second hidden; the third's name escapes its parentheses.
inline const char* const kLayers =
    "%AI5_BeginLayer\n1 1 1 1 0 0 0 79 128 255 Lb\n(Front) Ln\n0 g\n0 0 m\n10 0 l\n10 10 l\nf\n0 0 m\n5 0 l\n5 5 "
    "l\nf\nLB\n%AI5_EndLayer--\n"
    "%AI5_BeginLayer\n0 1 1 1 0 0 1 79 128 255 Lb\n(Hidden) Ln\n0 0 m\n10 0 l\n10 10 l\nf\nLB\n%AI5_EndLayer--\n"
    "%AI5_BeginLayer\n1 1 1 1 0 0 2 79 128 255 Lb\n(Back \\050left\\051) Ln\n0.5 G\n0 0 m\n10 0 l\nS\nLB\n%AI5_"
    "EndLayer--\n";

}  // namespace artwork_test
