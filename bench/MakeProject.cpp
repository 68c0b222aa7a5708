// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a generated project to a file: the large project by default, ALTERNATIVES
// alternatives of MEASURES measures each, or with --wide the wide project.

#include "BenchProjects.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int Argc, char** Argv) {
  if (Argc == 3 && std::string(Argv[2]) == "--wide") {
    WriteBenchFile(MakeWideProject(), Argv[1]);
    return 0;
  }
  if (Argc != 2 && Argc != 4) {
    std::fprintf(stderr, "usage: %s OUT.brenvoli [ALTERNATIVES MEASURES | --wide]\n", Argv[0]);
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
