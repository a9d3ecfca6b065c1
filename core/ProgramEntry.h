// Every program's main runs its body through runProgram, so that no failure
// leaves a program unexplained: whatever escapes the body is named on
// standard error after the program's name, and the program ends with 1.
//
//   int main(int argc, char** argv) { return runProgram("scene_render", [&] { return run(argc, argv); }); }
#pragma once

// Writes "program: reason" for the exception being handled to standard error.
void reportProgramFailure(const char* program);

template <class Body>
int runProgram(const char* program, Body&& body) {
  try {
    return body();
  } catch (...) {
    reportProgramFailure(program);
    return 1;
  }
}
