// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class TNumberEdit;

// Asks for one number; the caller sets the title, the prompt and the starting value.
class TFloatDialog : public QDialog {
  Q_OBJECT
public:
  explicit TFloatDialog(QWidget* Parent = nullptr);

  QString Prompt() const;
  void SetPrompt(const QString& Value);
  double Value() const;
  void SetValue(double Value);

private:
  QLabel* PromptLabel;
  TNumberEdit* AdvEdit1;
};
