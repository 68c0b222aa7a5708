// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QDialog;
class QHBoxLayout;
class QPushButton;

// The shared look of the small modal dialogs: a fixed frame without title-bar buttons.
void SetFixedDialogFrame(QDialog* Dialog, const QString& Title, int Width, int Height);
// "Cancel" then "OK" at the right; OK answers Enter, Cancel answers Escape.
QHBoxLayout* OkCancelRow(QDialog* Dialog, const QString& CancelName, const QString& OkName);
QPushButton* OkButtonOf(QDialog* Dialog);
