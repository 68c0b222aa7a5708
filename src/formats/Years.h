// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The years a project file may hold; a file with another is refused, and no year field lets
// the user type one.
inline constexpr int MinYear = 1;
inline constexpr int MaxYear = 9999;
