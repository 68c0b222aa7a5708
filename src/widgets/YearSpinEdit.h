// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSpinBox>
#include <optional>

// A whole-number spin field whose bounds are enforced where the user expects them, not
// while typing: a value set by the program and the arrows respect them at once, a typed
// value when the field is left. Typing 2099 must not stop at 209 because of a bound.
class TYearSpinEdit : public QSpinBox {
  Q_OBJECT
public:
  enum class TEmptyRule { RestorePrevious, ReadAsZero };

  explicit TYearSpinEdit(QWidget* Parent = nullptr);

  void SetLowerBound(std::optional<int> Bound) { FLowerBound = Bound; }
  void SetUpperBound(std::optional<int> Bound) { FUpperBound = Bound; }
  void SetEmptyRule(TEmptyRule Rule) { FEmptyRule = Rule; }

  // The text as a whole number; empty text reads 0.
  int TextValue() const;
  // Sets a value clamped to the bounds.
  void SetBoundedValue(int Value);
  int Clamped(int Value) const;

  // The text was typed and not yet settled.
  bool HasTypedValue() const;
  // Clamps a typed value as leaving the field does.
  void SettleTypedValue();

  void stepBy(int Steps) override;

signals:
  // The text changed: by typing, by the arrows or by the program.
  void YearTextChanged(int Value);
  // A typed value was settled (clamped) on leaving the field.
  void YearSettled(int Value);

protected:
  void focusOutEvent(QFocusEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

private:
  std::optional<int> FLowerBound;
  std::optional<int> FUpperBound;
  TEmptyRule FEmptyRule = TEmptyRule::RestorePrevious;
  int FSettledValue = 0;
};
