// SPDX-License-Identifier: GPL-3.0-or-later
#include "Installed.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Checks the paths in list order and returns the first that exists, or an empty string when none
// does.
QString FirstThatExists(const QStringList& Paths) {
  for (const QString& Path : Paths)
    if (QFileInfo::exists(Path))
      return Path;
  return {};
}

} // namespace

QString ExamplesFolder() {
  // The installed location is tried before the source tree.
  return FirstThatExists({BRENVOLI_INSTALLED_EXAMPLES, BRENVOLI_SOURCE_DIR "/examples"});
}

QStringList ExampleFiles() {
  const QString Folder = ExamplesFolder();
  if (Folder.isEmpty())
    return {};
  QStringList Files;
  // Takes only regular files matching *.brenvoli, sorted by name, as absolute paths. The list is
  // empty when no folder is found.
  for (const QFileInfo& File : QDir(Folder).entryInfoList({"*.brenvoli"}, QDir::Files, QDir::Name))
    Files << File.absoluteFilePath();
  return Files;
}

QString UserGuideFile() {
  return FirstThatExists(
      {BRENVOLI_INSTALLED_DOCS "/user-guide.md", BRENVOLI_SOURCE_DIR "/docs/user-guide.md"});
}
