// SPDX-License-Identifier: GPL-3.0-or-later
#include "SafeFile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string SystemReason(int Code) {
  return std::strerror(Code);
}

std::string DirectoryOf(const std::string& FileName) {
  const auto Slash = FileName.rfind('/');
  if (Slash == std::string::npos)
    return ".";
  return Slash == 0 ? "/" : FileName.substr(0, Slash);
}

std::string BaseNameOf(const std::string& FileName) {
  const auto Slash = FileName.rfind('/');
  return Slash == std::string::npos ? FileName : FileName.substr(Slash + 1);
}

// Why a file of this kind cannot be read or replaced: only regular files hold projects.
std::string NotRegularReason(const struct stat& Info) {
  return S_ISDIR(Info.st_mode) ? SystemReason(EISDIR) : std::string("not a regular file");
}

// The file a chain of symbolic links ends in (the name itself when it is no link); the target
// need not exist yet. False with Code set when the chain does not end.
bool FollowLinks(std::string& Path, int& Code) {
  for (int Hops = 0;; ++Hops) {
    struct stat Info {};
    if (::lstat(Path.c_str(), &Info) != 0 || !S_ISLNK(Info.st_mode))
      return true;
    if (Hops == 40) {
      Code = ELOOP;
      return false;
    }
    std::string Target(static_cast<std::size_t>(Info.st_size > 0 ? Info.st_size : 256) + 1, '\0');
    const ssize_t Length = ::readlink(Path.c_str(), Target.data(), Target.size());
    if (Length < 0) {
      Code = errno;
      return false;
    }
    if (Length == 0) {
      Code = ENOENT;
      return false;
    }
    Target.resize(static_cast<std::size_t>(Length));
    Path = Target.front() == '/' ? Target : DirectoryOf(Path) + "/" + Target;
  }
}

} // namespace

namespace {

// Reads the whole file into a buffer that Resize(Size) makes hold at least Size bytes, keeping
// those read so far, and returns the start of; Size is set to the bytes read.
template <class TResize>
bool ReadWholeFileInto(const std::string& FileName, TResize Resize, std::size_t& Size,
                       TFileError& Error) {
  Error = {FileName, {}};
  // Only a regular file is opened: opening a FIFO would wait for a writer for ever.
  struct stat Info {};
  if (::stat(FileName.c_str(), &Info) == 0 && !S_ISREG(Info.st_mode)) {
    Error.Reason = NotRegularReason(Info);
    return false;
  }
  const int Fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (Fd < 0) {
    Error.Reason = SystemReason(errno);
    return false;
  }
  // The name may have changed hands since it was looked at.
  if (::fstat(Fd, &Info) != 0 || !S_ISREG(Info.st_mode)) {
    ::close(Fd);
    Error.Reason = NotRegularReason(Info);
    return false;
  }
  // Read straight into the buffer, sized for the usual file that does not grow while it is
  // read (the extra byte lets the first read already see the end).
  std::size_t Capacity = S_ISREG(Info.st_mode) && Info.st_size > 0
                             ? static_cast<std::size_t>(Info.st_size) + 1
                             : std::size_t{1} << 16;
  char* Data = Resize(Capacity);
  Size = 0;
  for (;;) {
    if (Size == Capacity) {
      Capacity *= 2;
      Data = Resize(Capacity);
    }
    const ssize_t Count = ::read(Fd, Data + Size, Capacity - Size);
    if (Count < 0) {
      if (errno == EINTR)
        continue;
      Error.Reason = SystemReason(errno);
      ::close(Fd);
      return false;
    }
    if (Count == 0)
      break;
    Size += static_cast<std::size_t>(Count);
  }
  ::close(Fd);
  return true;
}

} // namespace

bool ReadWholeFile(const std::string& FileName, std::string& Bytes, TFileError& Error) {
  std::string Data;
  std::size_t Size = 0;
  const auto Resize = [&Data](std::size_t Capacity) {
    Data.resize(Capacity);
    return Data.data();
  };
  if (!ReadWholeFileInto(FileName, Resize, Size, Error))
    return false;
  Data.resize(Size);
  Bytes = std::move(Data);
  return true;
}

bool ReadWholeFile(const std::string& FileName, TFileBuffer& Bytes, TFileError& Error) {
  TFileBuffer Read;
  std::size_t Capacity = 0;
  const auto Resize = [&Read, &Capacity](std::size_t NewCapacity) {
    // One byte more than asked: room after the bytes however many they are.
    std::unique_ptr<char[]> Larger(new char[NewCapacity + 1]);
    if (Read.Data)
      std::memcpy(Larger.get(), Read.Data.get(), Capacity);
    Read.Data = std::move(Larger);
    Capacity = NewCapacity;
    return Read.Data.get();
  };
  if (!ReadWholeFileInto(FileName, Resize, Read.Size, Error))
    return false;
  Bytes = std::move(Read);
  return true;
}

namespace {

// The "Umask:" line of /proc/self/status, which tells the mask without changing it.
bool ReadUmaskFromProc(mode_t& Mask) {
  std::string Status;
  TFileError Error;
  if (!ReadWholeFile("/proc/self/status", Status, Error))
    return false;
  const std::string Key = "\nUmask:\t";
  const auto At = Status.find(Key);
  if (At == std::string::npos)
    return false;
  const char* First = Status.data() + At + Key.size();
  const char* Last = Status.data() + Status.size();
  unsigned Value = 0;
  const auto [End, Code] = std::from_chars(First, Last, Value, 8);
  if (Code != std::errc() || End == First || Value > 0777)
    return false;
  Mask = static_cast<mode_t>(Value);
  return true;
}

} // namespace

mode_t FileCreationMask() {
  static const mode_t Mask = [] {
    mode_t Read = 0;
    if (ReadUmaskFromProc(Read))
      return Read;
    Read = ::umask(0);
    ::umask(Read);
    return Read;
  }();
  return Mask;
}

bool WriteFileSafely(const std::string& FileName, std::string_view Bytes, TFileError& Error) {
  TSafeFileWriter Writer;
  if (!Writer.Open(FileName, Error))
    return false;
  Writer.Write(Bytes);
  return Writer.Commit(Error);
}

TSafeFileWriter::~TSafeFileWriter() {
  Discard();
}

void TSafeFileWriter::Discard() {
  if (FFd < 0)
    return;
  ::close(FFd);
  ::unlink(FTemporary.c_str());
  FFd = -1;
}

bool TSafeFileWriter::Open(const std::string& FileName, TFileError& Error) {
  Discard();
  FWriteError = 0;
  FFileName = FileName;
  Error = {FileName, {}};
  if (FileName.empty() || FileName.back() == '/') {
    Error.Reason = SystemReason(EISDIR);
    return false;
  }
  // A link stays a link: the file it leads to is the one replaced, from beside it.
  std::string Path = FileName;
  int LinkCode = 0;
  if (!FollowLinks(Path, LinkCode)) {
    Error.Reason = SystemReason(LinkCode);
    return false;
  }
  struct stat Target {};
  const bool Exists = ::stat(Path.c_str(), &Target) == 0;
  if (Exists && !S_ISREG(Target.st_mode)) {
    Error.Reason = NotRegularReason(Target);
    return false;
  }
  // The rename would replace a file the user may not write: refuse it as opening it would be.
  if (Exists && ::faccessat(AT_FDCWD, Path.c_str(), W_OK, AT_EACCESS) != 0) {
    Error.Reason = SystemReason(errno);
    return false;
  }

  const std::string Directory = DirectoryOf(Path);
  struct stat Folder {};
  if (::stat(Directory.c_str(), &Folder) != 0) {
    Error.Reason = SystemReason(errno);
    return false;
  }
  if (!S_ISDIR(Folder.st_mode)) {
    Error.Reason = SystemReason(ENOTDIR);
    return false;
  }
  FPath = Path;
  FTemporary = Directory + "/." + BaseNameOf(Path) + ".XXXXXX";
  const int Fd = ::mkstemp(FTemporary.data());
  if (Fd < 0) {
    Error.Reason =
        "cannot create a temporary file in \"" + Directory + "\": " + SystemReason(errno);
    return false;
  }
  FFd = Fd;

  // mkstemp creates the file private; give it the mode the target has or would get.
  mode_t Mode;
  if (Exists) {
    Mode = Target.st_mode & 07777;
  } else {
    Mode = 0666 & ~FileCreationMask();
  }
  if (::fchmod(Fd, Mode) != 0) {
    Error.Reason = SystemReason(errno);
    Discard();
    return false;
  }
  return true;
}

void TSafeFileWriter::Write(std::string_view Bytes) {
  if (FFd < 0 || FWriteError != 0)
    return;
  const char* Data = Bytes.data();
  std::size_t Left = Bytes.size();
  while (Left > 0) {
    const ssize_t Count = ::write(FFd, Data, Left);
    if (Count < 0) {
      if (errno == EINTR)
        continue;
      FWriteError = errno;
      return;
    }
    Data += Count;
    Left -= static_cast<std::size_t>(Count);
  }
}

void TSafeFileWriter::WriteFrom(TScratchFile& Scratch) {
  if (Scratch.FError != 0 && FWriteError == 0)
    FWriteError = Scratch.FError;
  // In the kernel where it can, without passing the bytes through this process.
  loff_t From = 0;
  while (FFd >= 0 && FWriteError == 0 && static_cast<std::size_t>(From) < Scratch.FSize) {
    const ssize_t Count = ::copy_file_range(Scratch.FFd, &From, FFd, nullptr,
                                            Scratch.FSize - static_cast<std::size_t>(From), 0);
    if (Count <= 0)
      break;
  }
  std::string Chunk(
      std::min<std::size_t>(Scratch.FSize - static_cast<std::size_t>(From), std::size_t{1} << 20),
      '\0');
  for (auto Done = static_cast<std::size_t>(From); Done < Scratch.FSize && FWriteError == 0;) {
    const ssize_t Count =
        ::pread(Scratch.FFd, Chunk.data(), std::min(Chunk.size(), Scratch.FSize - Done),
                static_cast<off_t>(Done));
    if (Count < 0 && errno == EINTR)
      continue;
    if (Count <= 0) {
      FWriteError = Count < 0 ? errno : EIO;
      return;
    }
    Write(std::string_view(Chunk.data(), static_cast<std::size_t>(Count)));
    Done += static_cast<std::size_t>(Count);
  }
}

bool TSafeFileWriter::Commit(TFileError& Error) {
  Error = {FFileName, {}};
  if (FFd < 0) {
    Error.Reason = SystemReason(EBADF);
    return false;
  }
  auto Fail = [&](int Code) {
    Discard();
    Error.Reason = SystemReason(Code);
    return false;
  };
  if (FWriteError != 0)
    return Fail(FWriteError);
  if (::fsync(FFd) != 0)
    return Fail(errno);
  const int Fd = FFd;
  FFd = -1;
  if (::close(Fd) != 0) {
    const int Code = errno;
    ::unlink(FTemporary.c_str());
    Error.Reason = SystemReason(Code);
    return false;
  }
  if (::rename(FTemporary.c_str(), FPath.c_str()) != 0) {
    const int Code = errno;
    ::unlink(FTemporary.c_str());
    Error.Reason = SystemReason(Code);
    return false;
  }
  return true;
}

TScratchFile::~TScratchFile() {
  if (FFd >= 0)
    ::close(FFd);
}

bool TScratchFile::Open(const std::string& BesideFileName) {
  const std::string Directory = DirectoryOf(BesideFileName);
  // Unnamed from the start where the file system allows it; else named and unlinked at once.
  FFd = ::open(Directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (FFd < 0) {
    std::string Name = Directory + "/." + BaseNameOf(BesideFileName) + ".XXXXXX";
    FFd = ::mkstemp(Name.data());
    if (FFd >= 0)
      ::unlink(Name.c_str());
  }
  if (FFd < 0)
    FError = errno;
  return FFd >= 0;
}

void TScratchFile::Write(std::string_view Bytes) {
  while (FFd >= 0 && FError == 0 && !Bytes.empty()) {
    const ssize_t Count = ::write(FFd, Bytes.data(), Bytes.size());
    if (Count < 0) {
      if (errno != EINTR)
        FError = errno;
      continue;
    }
    Bytes.remove_prefix(static_cast<std::size_t>(Count));
    FSize += static_cast<std::size_t>(Count);
  }
}
