// Writes a generated project to a file: the large project by default, or ALTERNATIVES
// alternatives of MEASURES measures each.

#include "BenchProjects.h"

#include <cstdio>
#include <cstdlib>

int main(int Argc, char** Argv) {
  if (Argc != 2 && Argc != 4) {
    std::fprintf(stderr, "usage: %s OUT.brenvoli [ALTERNATIVES MEASURES]\n", Argv[0]);
    return 2;
  }
  const int Alternatives = Argc == 4 ? std::atoi(Argv[2]) : LargeAlternatives;
  const int Measures = Argc == 4 ? std::atoi(Argv[3]) : LargeMeasures;
  TFileError Error;
  if (!WriteProjectFile(MakeBenchProject(Alternatives, Measures), Argv[1], Error)) {
    std::fprintf(stderr, "%s\n", Error.Message().c_str());
    return 1;
  }
  return 0;
}
