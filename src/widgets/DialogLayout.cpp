// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogLayout.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

void SetFixedDialogFrame(QDialog* Dialog, const QString& Title, int Width, int Height) {
  Dialog->setWindowTitle(Title);
  // The customize hint with only the title hint gives a title bar without close, minimize or
  // maximize buttons.
  Dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  Dialog->setFixedSize(Width, Height);
}

QHBoxLayout* OkCancelRow(QDialog* Dialog, const QString& CancelName, const QString& OkName) {
  auto* Row = new QHBoxLayout;
  Row->addStretch(1);
  auto* Cancel = new QPushButton("Cancel", Dialog);
  Cancel->setObjectName(CancelName);
  auto* Ok = new QPushButton("OK", Dialog);
  Ok->setObjectName(OkName);
  // The mark OkButtonOf looks for, so callers find OK without keeping a pointer.
  Ok->setProperty("IsOkButton", true);
  Ok->setDefault(true);
  Row->addWidget(Cancel);
  Row->addWidget(Ok);
  QObject::connect(Cancel, &QPushButton::clicked, Dialog, &QDialog::reject);
  QObject::connect(Ok, &QPushButton::clicked, Dialog, &QDialog::accept);
  return Row;
}

// Searches every push button under the dialog and returns the first one marked as OK; null when
// none is marked.
QPushButton* OkButtonOf(QDialog* Dialog) {
  for (auto* Button : Dialog->findChildren<QPushButton*>())
    if (Button->property("IsOkButton").toBool())
      return Button;
  return nullptr;
}
