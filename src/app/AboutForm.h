// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QWidget>
#include <functional>

// The day the program was built.
QDate BuildDate();

// The start page: start a new project or open an existing file.
class TAboutForm : public QWidget {
  Q_OBJECT
public:
  explicit TAboutForm(QWidget* Parent = nullptr);

  std::function<void(TAboutForm& Sender)> OnNewProjectClicked;
  std::function<void(TAboutForm& Sender)> OnReadFromProjectFileClicked;
};
