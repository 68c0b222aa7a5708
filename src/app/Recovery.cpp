// SPDX-License-Identifier: GPL-3.0-or-later
#include "Recovery.h"

#include "formats/SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The write end of the pipe that carries a caught signal to the event loop.
int SignalPipe[2] = {-1, -1};

extern "C" void ForwardSignal(int Signal) {
  // Only async-signal-safe calls here; the event loop does the rest.
  const int Saved = errno;
  const unsigned char Byte = static_cast<unsigned char>(Signal);
  [[maybe_unused]] const ssize_t Written = ::write(SignalPipe[1], &Byte, 1);
  errno = Saved;
}

QString RecoveryFolder() {
  const QString Folder = qEnvironmentVariable("BRENVOLI_RECOVERY_DIR");
  if (!Folder.isEmpty())
    return Folder;
  // Beside the program's other data, whatever organisation name its settings go under.
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/" +
         QCoreApplication::applicationName() + "/recovery";
}

int RecoveryIntervalMs() {
  bool Ok = false;
  const double Seconds = qEnvironmentVariable("BRENVOLI_RECOVERY_INTERVAL").toDouble(&Ok);
  return Ok && Seconds > 0 && Seconds < 86400 ? std::max(1, static_cast<int>(Seconds * 1000))
                                              : 60 * 1000;
}

} // namespace

TRecovery::TRecovery(QObject* Parent) : QObject(Parent), FFolder(RecoveryFolder()) {
  // Unique even when a process number comes round again.
  FId = QString("brenvoli-%1-%2")
            .arg(QCoreApplication::applicationPid())
            .arg(QDateTime::currentMSecsSinceEpoch());
  FTimer.setInterval(RecoveryIntervalMs());
  connect(&FTimer, &QTimer::timeout, this, &TRecovery::WriteNow);
}

TRecovery::~TRecovery() {
  // A stop by a signal keeps the file for the next start; a clean close does not.
  if (!FKeep)
    Remove();
  if (FNotifier) {
    for (int Signal : {SIGTERM, SIGHUP, SIGINT})
      std::signal(Signal, SIG_DFL);
  }
}

QString TRecovery::PathOf(const QString& Id, const char* Suffix) const {
  return FFolder + "/" + Id + Suffix;
}

QString TRecovery::FilePath() const {
  return PathOf(FId, ".brenvoli");
}

void TRecovery::Start() {
  QDir().mkpath(FFolder);
  FLock = std::make_unique<QLockFile>(PathOf(FId, ".lock"));
  FLock->tryLock(0);
  FTimer.start();
  if (FNotifier || SignalPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, SignalPipe) != 0)
    return;
  FNotifier = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, this);
  connect(FNotifier, &QSocketNotifier::activated, this, &TRecovery::SignalReceived);
  struct sigaction Action = {};
  Action.sa_handler = ForwardSignal;
  sigemptyset(&Action.sa_mask);
  Action.sa_flags = SA_RESTART;
  for (int Signal : {SIGTERM, SIGHUP, SIGINT})
    sigaction(Signal, &Action, nullptr);
}

void TRecovery::SignalReceived() {
  unsigned char Byte = 0;
  if (::read(SignalPipe[0], &Byte, 1) != 1)
    return;
  WriteNow();
  FKeep = true;
  emit StopRequested(Byte);
}

void TRecovery::WriteNow() {
  std::optional<TContent> Content = ContentProvider ? ContentProvider() : std::nullopt;
  if (!Content) {
    Remove();
    return;
  }
  QDir().mkpath(FFolder);
  TFileError Error;
  // The name first: a project file without it reads as untitled.
  if (WriteFileSafely(PathOf(FId, ".source").toStdString(), Content->FileName.toStdString(), Error))
    WriteFileSafely(FilePath().toStdString(), Content->Bytes, Error);
}

void TRecovery::Remove() {
  QFile::remove(FilePath());
  QFile::remove(PathOf(FId, ".source"));
}

std::vector<TRecovery::TOrphan> TRecovery::FindOrphans() const {
  std::vector<TOrphan> Orphans;
  const QFileInfoList Files =
      QDir(FFolder).entryInfoList({"brenvoli-*.brenvoli"}, QDir::Files, QDir::Time);
  for (const QFileInfo& File : Files) {
    const QString Id = File.completeBaseName();
    if (Id == FId)
      continue;
    // The owner holds its lock while it runs; a lock left by a program that died is stale.
    auto Lock = std::make_shared<QLockFile>(PathOf(Id, ".lock"));
    Lock->setStaleLockTime(0);
    if (!Lock->tryLock(0))
      continue;
    TOrphan Orphan{Id, File.lastModified(), {}, Lock};
    TFileError Error;
    std::string Source;
    if (!ReadWholeFile(File.filePath().toStdString(), Orphan.Content.Bytes, Error))
      continue;
    if (ReadWholeFile(PathOf(Id, ".source").toStdString(), Source, Error))
      Orphan.Content.FileName = QString::fromStdString(Source);
    Orphans.push_back(std::move(Orphan));
  }
  return Orphans;
}

void TRecovery::Discard(TOrphan& Orphan) {
  const QString Base = QFileInfo(Orphan.Lock->fileName()).path() + "/" + Orphan.Id;
  QFile::remove(Base + ".brenvoli");
  QFile::remove(Base + ".source");
  Orphan.Lock->unlock();
}
