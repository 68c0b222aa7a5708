// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>

// A failed file operation: which file, and the reason in words.
struct TFileError {
  std::string FileName;
  std::string Reason;

  std::string Message() const { return "\"" + FileName + "\": " + Reason; }
};

// Reads the whole file; false with Error filled when it cannot be read.
bool ReadWholeFile(const std::string& FileName, std::string& Bytes, TFileError& Error);

// A file's bytes in a buffer of their own, not cleared before they were read, with room for
// one byte more after them.
struct TFileBuffer {
  std::unique_ptr<char[]> Data;
  std::size_t Size = 0;
};
// The same into such a buffer: a large file is neither cleared first nor copied.
bool ReadWholeFile(const std::string& FileName, TFileBuffer& Bytes, TFileError& Error);

// The process's file-creation mask, read once and kept. Both main()s ask for it before any thread
// starts: where the system cannot tell it, reading it means setting it for a moment, and a file
// another thread created in that moment would get no mask at all.
mode_t FileCreationMask();

// Writes a hidden temporary file beside the target and renames it over the target once it
// is complete, so an interrupted save never destroys the previous file.
bool WriteFileSafely(const std::string& FileName, std::string_view Bytes, TFileError& Error);

// The same for a file written piece by piece, so that a large file need not be held in memory:
// Open, Write as often as needed, then Commit flushes the file to the disk and renames it over
// the target. Without a successful Commit the temporary file is removed and the target stays.
class TSafeFileWriter {
public:
  TSafeFileWriter() = default;
  ~TSafeFileWriter();
  TSafeFileWriter(const TSafeFileWriter&) = delete;
  TSafeFileWriter& operator=(const TSafeFileWriter&) = delete;

  bool Open(const std::string& FileName, TFileError& Error);
  // A failure is kept and reported by Commit; later writes do nothing.
  void Write(std::string_view Bytes);
  bool Commit(TFileError& Error);

  // The bytes written so far to Scratch, from its start.
  void WriteFrom(class TScratchFile& Scratch);

private:
  void Discard();

  std::string FFileName;
  // The file replaced: FFileName with its links followed.
  std::string FPath;
  std::string FTemporary;
  int FFd = -1;
  int FWriteError = 0;
};

// An unnamed temporary file in the folder of a file being written, for bytes that must wait
// their turn without being held in memory. It disappears when closed.
class TScratchFile {
public:
  TScratchFile() = default;
  ~TScratchFile();
  TScratchFile(const TScratchFile&) = delete;
  TScratchFile& operator=(const TScratchFile&) = delete;

  // False with the system's error code in Error() when the folder refuses it.
  bool Open(const std::string& BesideFileName);
  bool IsOpen() const { return FFd >= 0; }
  // A failure is kept; later writes do nothing.
  void Write(std::string_view Bytes);
  int Error() const { return FError; }

private:
  friend class TSafeFileWriter;
  int FFd = -1;
  int FError = 0;
  std::size_t FSize = 0;
};
