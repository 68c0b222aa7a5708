/*
 * Reads a whole file into a string, and writes one through a hidden temporary file beside the
 * target that is synced and then renamed over it. Both functions first reset Error to the file
 * name with an empty reason. When they return false, they fill Reason with the system's error
 * text. The two helpers split a path at its last slash to build the temporary file's name.
 */
#include "SafeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string SystemReason(int Code) { return std::strerror(Code); }

std::string DirectoryOf(const std::string& FileName) {
  const auto Slash = FileName.rfind('/');
  if (Slash == std::string::npos)
    return ".";
  // A name with no slash lives in the current directory, and one at the root keeps "/": "a/b.xml"
  // gives "a", "b.xml" gives "." and "/b.xml" gives "/".
  return Slash == 0 ? "/" : FileName.substr(0, Slash);
}

std::string BaseNameOf(const std::string& FileName) {
  const auto Slash = FileName.rfind('/');
  return Slash == std::string::npos ? FileName : FileName.substr(Slash + 1);
}

} // namespace

bool ReadWholeFile(const std::string& FileName, std::string& Bytes, TFileError& Error) {
  Error = {FileName, {}};
  const int Fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (Fd < 0) {
    Error.Reason = SystemReason(errno);
    return false;
  }
  struct stat Info {};
  // If fstat fails, Info stays zeroed. Neither the directory test nor the regular-file size below
  // then applies, and the read starts from a 64 KiB buffer.
  if (::fstat(Fd, &Info) == 0 && S_ISDIR(Info.st_mode)) {
    ::close(Fd);
    Error.Reason = SystemReason(EISDIR);
    return false;
  }
  // Read straight into the string, sized for the usual file that does not grow while it is
  // read (the extra byte lets the first read already see the end).
  std::string Data(S_ISREG(Info.st_mode) && Info.st_size > 0
                       ? static_cast<std::size_t>(Info.st_size) + 1
                       : std::size_t{1} << 16,
                   '\0');
  std::size_t Size = 0;
  for (;;) {
    // The buffer doubles only when it is full, so a file that grows or reports no size is still
    // read to its end.
    if (Size == Data.size())
      Data.resize(Data.size() * 2);
    const ssize_t Count = ::read(Fd, Data.data() + Size, Data.size() - Size);
    if (Count < 0) {
      // An interrupted read is retried rather than reported.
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
  Data.resize(Size);
  Bytes = std::move(Data);
  return true;
}

bool WriteFileSafely(const std::string& FileName, std::string_view Bytes, TFileError& Error) {
  Error = {FileName, {}};
  // An empty name or one ending in a slash can only name a directory, so it is refused before any
  // file is created.
  if (FileName.empty() || FileName.back() == '/') {
    Error.Reason = SystemReason(EISDIR);
    return false;
  }
  struct stat Target {};
  const bool Exists = ::stat(FileName.c_str(), &Target) == 0;
  if (Exists && S_ISDIR(Target.st_mode)) {
    Error.Reason = SystemReason(EISDIR);
    return false;
  }

  // The temporary file sits in the target's directory so that rename replaces the target in one
  // step on the same file system: "a/b.xml" becomes "a/.b.xml.XXXXXX", and mkstemp fills in the
  // six X's.
  std::string Temporary = DirectoryOf(FileName) + "/." + BaseNameOf(FileName) + ".XXXXXX";
  const int Fd = ::mkstemp(Temporary.data());
  if (Fd < 0) {
    Error.Reason = SystemReason(errno);
    return false;
  }
  // Every failure after the temporary file exists closes and removes it, so no partial file is
  // left beside the target.
  auto Fail = [&](int Code) {
    ::close(Fd);
    ::unlink(Temporary.c_str());
    Error.Reason = SystemReason(Code);
    return false;
  };

  // mkstemp creates the file private; give it the mode the target has or would get.
  mode_t Mode;
  if (Exists) {
    Mode = Target.st_mode & 07777;
  } else {
    // umask can only be read by setting it, so it is set to 0 and put straight back; with a mask
    // of 022 a new file gets 0644.
    const mode_t Mask = ::umask(0);
    ::umask(Mask);
    Mode = 0666 & ~Mask;
  }
  if (::fchmod(Fd, Mode) != 0)
    return Fail(errno);

  const char* Data = Bytes.data();
  std::size_t Left = Bytes.size();
  while (Left > 0) {
    const ssize_t Count = ::write(Fd, Data, Left);
    if (Count < 0) {
      if (errno == EINTR)
        continue;
      return Fail(errno);
    }
    Data += Count;
    // A short write advances by what was written and loops to write the rest.
    Left -= static_cast<std::size_t>(Count);
  }
  // The data is flushed to the disk before the rename, so the target's name never points at
  // contents held only in memory.
  if (::fsync(Fd) != 0)
    return Fail(errno);
  // A close failure is handled apart from Fail, because Fail would close the descriptor a second
  // time.
  if (::close(Fd) != 0) {
    const int Code = errno;
    ::unlink(Temporary.c_str());
    Error.Reason = SystemReason(Code);
    return false;
  }
  // When the rename fails, the target is left as it was and the temporary file is removed.
  if (::rename(Temporary.c_str(), FileName.c_str()) != 0) {
    const int Code = errno;
    ::unlink(Temporary.c_str());
    Error.Reason = SystemReason(Code);
    return false;
  }
  return true;
}
