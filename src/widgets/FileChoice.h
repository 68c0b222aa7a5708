// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

class QFileDialog;
class QSettings;
class QWidget;

// Where the program's file dialogs start, and what it says once it has written a file: a
// dialog opens in the open project's folder, else in the last folder a file was chosen in.
namespace FileChoice {

// Keeps the last folder in these settings too, so that the next run starts there; without
// settings it is kept for this run only.
void UseSettings(QSettings* Settings);
// The open project's file; empty for a project not yet saved.
void SetProjectFile(const QString& FileName);
QString StartFolder();
// Points Dialog at the start folder, suggesting Name (a file name, or nothing).
void Prepare(QFileDialog* Dialog, const QString& Name = {});
// Keeps the folder of a chosen file for the next dialog.
void Remember(const QString& FileName);
// Says in the main window's status bar that FileName was written, with a link that opens it.
void AnnounceWritten(QWidget* From, const QString& FileName);

} // namespace FileChoice

// A note in the main window's status bar, in rich text, replacing the one before. A link in it
// goes to OnLink when given, else opens as a URL (a file: link opens the file).
void ShowStatusNote(QWidget* From, const QString& RichText,
                    std::function<void(const QString& Link)> OnLink = {});

namespace FileChoice {} // namespace FileChoice
