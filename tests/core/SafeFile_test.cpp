// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and opening on the file system as it is: links, rights, files that are not files.

#include "formats/SafeFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Every umask call of this test program passes here, so that a test sees whether saving sets it.
static std::atomic<int> UmaskCalls = 0;
extern "C" mode_t umask(mode_t Mask) noexcept {
  ++UmaskCalls;
  return static_cast<mode_t>(::syscall(SYS_umask, Mask));
}

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& File) {
  std::ifstream In(File, std::ios::binary);
  std::stringstream Buffer;
  Buffer << In.rdbuf();
  return Buffer.str();
}

void Spit(const fs::path& File, const std::string& Bytes) {
  std::ofstream(File, std::ios::binary) << Bytes;
}

mode_t ModeOf(const fs::path& File) {
  struct stat Info {};
  EXPECT_EQ(::stat(File.c_str(), &Info), 0);
  return Info.st_mode & 07777;
}

class SafeFileOnDisk : public ::testing::Test {
protected:
  void SetUp() override {
    std::string Pattern = (fs::temp_directory_path() / "brenvoli-XXXXXX").string();
    ASSERT_NE(::mkdtemp(Pattern.data()), nullptr);
    Dir = Pattern;
    // Others may pass through, for the tests that save as an unprivileged user.
    ::chmod(Dir.c_str(), 0755);
  }
  void TearDown() override { fs::remove_all(Dir); }

  // The names in a folder, hidden ones included, sorted.
  static std::vector<std::string> Entries(const fs::path& Folder) {
    std::vector<std::string> Names;
    for (const auto& Entry : fs::directory_iterator(Folder))
      Names.push_back(Entry.path().filename().string());
    std::sort(Names.begin(), Names.end());
    return Names;
  }

  fs::path Dir;
};

// Saves Bytes to FileName as the unprivileged user 65534 when run as root (as the user
// running the tests otherwise); the reason of a refusal, or "saved".
std::string SaveAsUser(const fs::path& FileName, const std::string& Bytes) {
  int Pipe[2];
  if (::pipe(Pipe) != 0)
    return "no pipe";
  const pid_t Child = ::fork();
  if (Child == 0) {
    ::close(Pipe[0]);
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
      ::_exit(2);
    TFileError Error;
    const std::string Result =
        WriteFileSafely(FileName.string(), Bytes, Error) ? "saved" : Error.Reason;
    if (::write(Pipe[1], Result.data(), Result.size()) < 0)
      ::_exit(3);
    ::_exit(0);
  }
  ::close(Pipe[1]);
  std::string Result;
  char Buffer[256];
  for (ssize_t Count; (Count = ::read(Pipe[0], Buffer, sizeof Buffer)) > 0;)
    Result.append(Buffer, static_cast<std::size_t>(Count));
  ::close(Pipe[0]);
  int Status = 0;
  ::waitpid(Child, &Status, 0);
  if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
    return "child failed";
  return Result;
}

} // namespace

TEST_F(SafeFileOnDisk, LinksAreFollowedAndTheirTargetWritten) {
  Spit(Dir / "real.brenvoli", "old");
  fs::create_directory(Dir / "sub");
  fs::create_symlink("real.brenvoli", Dir / "link.brenvoli");
  // A chain, and a link from another folder with an absolute target.
  fs::create_symlink("link.brenvoli", Dir / "chain.brenvoli");
  fs::create_symlink(Dir / "chain.brenvoli", Dir / "sub" / "far.brenvoli");
  TFileError Error;
  for (const char* Name : {"link.brenvoli", "chain.brenvoli", "sub/far.brenvoli"}) {
    const std::string Bytes = std::string("new through ") + Name;
    ASSERT_TRUE(WriteFileSafely((Dir / Name).string(), Bytes, Error)) << Error.Message();
    EXPECT_EQ(Slurp(Dir / "real.brenvoli"), Bytes);
    EXPECT_TRUE(fs::is_symlink(Dir / Name)) << Name;
  }
  EXPECT_EQ(Entries(Dir),
            (std::vector<std::string>{"chain.brenvoli", "link.brenvoli", "real.brenvoli", "sub"}));
  EXPECT_EQ(Entries(Dir / "sub"), std::vector<std::string>{"far.brenvoli"});

  // A link to a file not there yet creates that file and stays a link.
  fs::create_symlink("sub/later.brenvoli", Dir / "dangling.brenvoli");
  ASSERT_TRUE(WriteFileSafely((Dir / "dangling.brenvoli").string(), "later", Error))
      << Error.Message();
  EXPECT_EQ(Slurp(Dir / "sub" / "later.brenvoli"), "later");
  EXPECT_TRUE(fs::is_symlink(Dir / "dangling.brenvoli"));

  // A loop of links is refused.
  fs::create_symlink("loop2", Dir / "loop1");
  fs::create_symlink("loop1", Dir / "loop2");
  EXPECT_FALSE(WriteFileSafely((Dir / "loop1").string(), "x", Error));
  EXPECT_EQ(Error.Reason, std::strerror(ELOOP));
}

TEST_F(SafeFileOnDisk, TheNewFileKeepsThePermissionBits) {
  for (const mode_t Mode : {mode_t{0600}, mode_t{0640}, mode_t{0755}, mode_t{0664}}) {
    const fs::path Target = Dir / "case.brenvoli";
    Spit(Target, "old");
    ASSERT_EQ(::chmod(Target.c_str(), Mode), 0);
    TFileError Error;
    ASSERT_TRUE(WriteFileSafely(Target.string(), "new", Error)) << Error.Message();
    EXPECT_EQ(ModeOf(Target), Mode);
    EXPECT_EQ(Slurp(Target), "new");
  }
}

TEST_F(SafeFileOnDisk, RightsOfTheUserAreRespected) {
  const fs::path Open = Dir / "open";
  const fs::path Closed = Dir / "closed";
  fs::create_directory(Open);
  fs::create_directory(Closed);
  ASSERT_EQ(::chmod(Open.c_str(), 0777), 0);
  ASSERT_EQ(::chmod(Closed.c_str(), 0755), 0);
  Spit(Open / "writable.brenvoli", "old");
  Spit(Open / "readonly.brenvoli", "old");
  Spit(Closed / "writable.brenvoli", "old");
  ::chmod((Open / "writable.brenvoli").c_str(), 0666);
  ::chmod((Open / "readonly.brenvoli").c_str(), 0444);
  ::chmod((Closed / "writable.brenvoli").c_str(), 0666);

  // What the user may write is saved, with its bits.
  EXPECT_EQ(SaveAsUser(Open / "writable.brenvoli", "new"), "saved");
  EXPECT_EQ(Slurp(Open / "writable.brenvoli"), "new");
  EXPECT_EQ(ModeOf(Open / "writable.brenvoli"), 0666u);
  // A file the user may not write is not replaced, though the folder would allow it.
  EXPECT_EQ(SaveAsUser(Open / "readonly.brenvoli", "new"), std::strerror(EACCES));
  EXPECT_EQ(Slurp(Open / "readonly.brenvoli"), "old");
  // A folder that refuses the temporary file: nothing written, the previous file kept.
  EXPECT_EQ(SaveAsUser(Closed / "writable.brenvoli", "new"),
            "cannot create a temporary file in \"" + Closed.string() +
                "\": " + std::strerror(EACCES));
  EXPECT_EQ(SaveAsUser(Closed / "fresh.brenvoli", "new"), "cannot create a temporary file in \"" +
                                                              Closed.string() +
                                                              "\": " + std::strerror(EACCES));
  EXPECT_EQ(Slurp(Closed / "writable.brenvoli"), "old");
  EXPECT_EQ(Entries(Open), (std::vector<std::string>{"readonly.brenvoli", "writable.brenvoli"}));
  EXPECT_EQ(Entries(Closed), std::vector<std::string>{"writable.brenvoli"});
}

TEST_F(SafeFileOnDisk, OnlyRegularFilesAreReplacedOrRead) {
  const fs::path Fifo = Dir / "pipe.brenvoli";
  ASSERT_EQ(::mkfifo(Fifo.c_str(), 0644), 0);
  fs::create_symlink("pipe.brenvoli", Dir / "to-pipe.brenvoli");
  TFileError Error;
  for (const fs::path& Target : {Fifo, Dir / "to-pipe.brenvoli"}) {
    EXPECT_FALSE(WriteFileSafely(Target.string(), "new", Error));
    EXPECT_EQ(Error.Reason, "not a regular file");
    // Reading refuses at once instead of waiting for a writer.
    std::string Bytes;
    EXPECT_FALSE(ReadWholeFile(Target.string(), Bytes, Error));
    EXPECT_EQ(Error.FileName, Target.string());
    EXPECT_EQ(Error.Reason, "not a regular file");
  }
  EXPECT_TRUE(fs::is_fifo(Fifo));
  EXPECT_EQ(Entries(Dir), (std::vector<std::string>{"pipe.brenvoli", "to-pipe.brenvoli"}));

  std::string Bytes;
  EXPECT_FALSE(ReadWholeFile("/dev/null", Bytes, Error));
  EXPECT_EQ(Error.Reason, "not a regular file");
  EXPECT_FALSE(ReadWholeFile(Dir.string(), Bytes, Error));
  EXPECT_EQ(Error.Reason, std::strerror(EISDIR));
}

// The explorer runs threads: saving must never clear the process's umask, not even for the
// instant of reading it, or a file another thread creates then gets no mask at all.
TEST_F(SafeFileOnDisk, SavingLeavesTheUmaskOfOtherThreadsAlone) {
  // Read while this is the only thread, as main() does.
  const mode_t Mask = ::umask(0);
  ::umask(Mask);
  EXPECT_EQ(FileCreationMask(), Mask);
  if (Mask == 0)
    GTEST_SKIP() << "with a umask of 0 a cleared one shows no difference";
  const mode_t Expected = 0666 & ~Mask;

  // The other thread creates files for as long as the saves go on, and the saves go on until
  // it has created a good many. Whether one of its files falls into a moment without a mask
  // depends on how the threads are scheduled; the count of umask calls does not.
  constexpr int Files = 2000;
  const int CallsBefore = UmaskCalls;
  std::atomic<bool> Saving = true;
  std::atomic<int> Created = 0;
  int Unmasked = 0;
  std::thread Other([&] {
    const std::string Name = (Dir / "other").string();
    while (Saving || Created == 0) {
      const int Fd = ::open(Name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
      if (Fd < 0) {
        ADD_FAILURE() << std::strerror(errno);
        Created = Files;
        return;
      }
      struct stat Info {};
      if (::fstat(Fd, &Info) == 0 && (Info.st_mode & 07777) != Expected)
        ++Unmasked;
      ::close(Fd);
      ::unlink(Name.c_str());
      ++Created;
    }
  });
  // A new file is what makes the writer look at the umask; opening without committing skips
  // the flush to the disk, so many fit in a short while.
  TFileError Error;
  for (int Opened = 0; Opened < Files || Created < Files; ++Opened) {
    TSafeFileWriter Writer;
    if (!Writer.Open((Dir / "new.brenvoli").string(), Error)) {
      ADD_FAILURE() << Error.Message();
      break;
    }
  }
  const bool Saved = WriteFileSafely((Dir / "new.brenvoli").string(), "new", Error);
  Saving = false;
  Other.join();
  ASSERT_TRUE(Saved) << Error.Message();

  EXPECT_EQ(UmaskCalls, CallsBefore);
  EXPECT_EQ(Unmasked, 0) << "of " << Created << " files another thread created";
  // The saved file itself has the mask applied.
  EXPECT_EQ(ModeOf(Dir / "new.brenvoli"), Expected);
  EXPECT_EQ(::umask(Mask), Mask);
}
