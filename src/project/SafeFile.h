#pragma once

#include <string>
#include <string_view>

// A failed file operation: which file, and the reason in words.
struct TFileError {
  std::string FileName;
  std::string Reason;

  std::string Message() const { return "\"" + FileName + "\": " + Reason; }
};

// Reads the whole file; false with Error filled when it cannot be read.
bool ReadWholeFile(const std::string& FileName, std::string& Bytes, TFileError& Error);

// Writes a hidden temporary file beside the target and renames it over the target once it
// is complete, so an interrupted save never destroys the previous file.
bool WriteFileSafely(const std::string& FileName, std::string_view Bytes, TFileError& Error);
