// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// A name as shown on one line (legends, labels, drop-downs, tooltips, captions): each line
// break, CR LF, CR or LF, becomes one space. Files, CSV cells and the command-line tool keep
// the name exactly as it is.
std::string NameOnOneLine(std::string_view Name);
