// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLockFile;
class QSocketNotifier;

// Keeps a modified project in a recovery file, so that a crash or a stop by a signal
// loses at most one interval of work. Each running program has its own file, held by a
// lock; only the files of programs no longer running are offered at the next start.
//
// The folder is BRENVOLI_RECOVERY_DIR, else "recovery" under the user's data folder; the
// interval is BRENVOLI_RECOVERY_INTERVAL seconds, else 60.
class TRecovery : public QObject {
  Q_OBJECT
public:
  // What a recovery file keeps: the project's bytes and the file it came from, if any.
  struct TContent {
    std::string Bytes;
    QString FileName;
  };
  // A recovery file left by a program that stopped; its lock is held while it is offered.
  struct TOrphan {
    QString Id;
    QDateTime Written;
    TContent Content;
    std::shared_ptr<QLockFile> Lock;
  };

  explicit TRecovery(QObject* Parent = nullptr);
  ~TRecovery() override;

  // The project to keep, or nothing while it is not modified.
  std::function<std::optional<TContent>()> ContentProvider;

  QString Folder() const { return FFolder; }
  int IntervalMs() const { return FTimer.interval(); }
  // Takes this program's lock, starts the timer and listens for SIGTERM, SIGHUP, SIGINT.
  void Start();
  // Writes the recovery file now when the project is modified, else removes it.
  void WriteNow();
  // The project was saved, opened, or closed cleanly: nothing to recover.
  void Remove();
  QString FilePath() const;

  // The files of programs that stopped, newest first.
  std::vector<TOrphan> FindOrphans() const;
  // Deletes an orphan's files and lets go of its lock.
  static void Discard(TOrphan& Orphan);

signals:
  // A signal asked the program to stop; the recovery file is written.
  void StopRequested(int Signal);

private:
  void SignalReceived();
  QString PathOf(const QString& Id, const char* Suffix) const;

  QString FFolder;
  QString FId;
  QTimer FTimer;
  std::unique_ptr<QLockFile> FLock;
  QSocketNotifier* FNotifier = nullptr;
  bool FKeep = false;
};
