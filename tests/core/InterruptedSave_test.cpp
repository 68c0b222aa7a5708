// SPDX-License-Identifier: GPL-3.0-or-later
// A save killed half-way (power cut, crash, kill -9) must leave the previous file whole.

#include "project/ProjectDocument.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::string Slurp(const std::string& FileName) {
  std::string Bytes;
  TFileError Error;
  EXPECT_TRUE(ReadWholeFile(FileName, Bytes, Error)) << Error.Message();
  return Bytes;
}

// Some 16 MB when saved, so that writing and syncing take a while.
TProjectDocument LargeProject() {
  TProjectDocument Project;
  Project.CaseInfo.SetPressureLabel("new");
  for (int I = 0; I < 20000; ++I) {
    auto M = std::make_unique<TMeasure>();
    M->SetMeasureCaption(std::string(200, 'm') + std::to_string(I));
    Project.Measures.AppendMeasure(0, std::move(M));
  }
  return Project;
}

class InterruptedSave : public ::testing::Test {
protected:
  void SetUp() override {
    std::string Pattern = (std::filesystem::temp_directory_path() / "brenvoli-XXXXXX").string();
    ASSERT_NE(::mkdtemp(Pattern.data()), nullptr);
    Dir = Pattern;
    Target = (Dir / "case.brenvoli").string();
  }
  void TearDown() override { std::filesystem::remove_all(Dir); }

  std::vector<std::string> Temporaries() const {
    std::vector<std::string> Names;
    for (const auto& Entry : std::filesystem::directory_iterator(Dir))
      if (Entry.path().filename().string().starts_with(".case.brenvoli."))
        Names.push_back(Entry.path().string());
    return Names;
  }

  // Saves in a child process and kills it once its temporary file holds Written bytes.
  void SaveAndKill(const TProjectDocument& Project, std::size_t Written) const {
    const std::vector<std::string> Leftovers = Temporaries();
    const pid_t Child = ::fork();
    ASSERT_NE(Child, -1);
    if (Child == 0) {
      TFileError Error;
      ::_exit(WriteProjectFile(Project, Target, Error) ? 0 : 1);
    }
    int Status = 0;
    while (::waitpid(Child, &Status, WNOHANG) == 0) {
      for (const std::string& Name : Temporaries()) {
        struct stat Info {};
        if (std::find(Leftovers.begin(), Leftovers.end(), Name) == Leftovers.end() &&
            ::stat(Name.c_str(), &Info) == 0 && static_cast<std::size_t>(Info.st_size) >= Written) {
          ::kill(Child, SIGKILL);
          ::waitpid(Child, &Status, 0);
          return;
        }
      }
      ::usleep(50);
    }
  }

  std::filesystem::path Dir;
  std::string Target;
};

} // namespace

TEST_F(InterruptedSave, LeavesTheOldOrTheNewFileWholeAndDisturbsNoLaterSave) {
  TProjectDocument Old;
  Old.CaseInfo.SetPressureLabel("old");
  TFileError Error;
  ASSERT_TRUE(WriteProjectFile(Old, Target, Error)) << Error.Message();
  const std::string OldBytes = Slurp(Target);
  const TProjectDocument Large = LargeProject();
  const std::string NewBytes = WriteProjectBytes(Large);

  // Killed as soon as writing starts, half-way, and once all bytes are written.
  for (const std::size_t Written : {std::size_t{1}, NewBytes.size() / 2, NewBytes.size()}) {
    SCOPED_TRACE(Written);
    if (Slurp(Target) != OldBytes) {
      ASSERT_TRUE(WriteProjectFile(Old, Target, Error)) << Error.Message();
    }
    SaveAndKill(Large, Written);

    const std::string Bytes = Slurp(Target);
    ASSERT_TRUE(Bytes == OldBytes || Bytes == NewBytes) << "a partial file of " << Bytes.size();
    const auto Read = ReadProjectFile(TProjectDocument(), Target, Error);
    ASSERT_TRUE(Read) << Error.Message();
    EXPECT_EQ(Read->CaseInfo.PressureLabel(), Bytes == OldBytes ? "old" : "new");
    // What a killed save leaves behind is hidden.
    for (const auto& Entry : std::filesystem::directory_iterator(Dir)) {
      if (Entry.path().string() != Target) {
        EXPECT_EQ(Entry.path().filename().string()[0], '.') << Entry.path();
      }
    }
  }

  // Leftovers do not get in the way of the next save.
  TProjectDocument Next;
  Next.CaseInfo.SetPressureLabel("next");
  ASSERT_TRUE(WriteProjectFile(Next, Target, Error)) << Error.Message();
  EXPECT_EQ(Slurp(Target), WriteProjectBytes(Next));
}
