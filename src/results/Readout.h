// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Evaluation.h"

#include <string>

// A real number of the readout: rounded to 8 significant digits, then two decimals; from a
// hundred million on, scientific notation.
std::string FormatReadoutNumber(double Value, char DecimalSeparator = '.');

// The dashboard's status-bar text for one year (ungated impact rule).
std::string ReadoutText(const TYearEvaluation& E, char DecimalSeparator = '.');

// The year the readout shows: the ungated impact rule, and no costs before the first year
// (the plot's left edge may round to the year before it).
TYearEvaluation ReadoutEvaluation(const TEvaluationSource& Source, int Alternative, int Year);

// The year under a horizontal axis value: nearest whole year, halves to the even one.
int YearAtAxisValue(double Value);
