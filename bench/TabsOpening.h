// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/MainForm.h"

#include <QImage>
#include <QString>

// What the "many alternatives" figure times: the file opened as the start page's "Open
// existing" opens it, the dashboard drawn, and every tab brought to the front and painted
// once, as a user looking through the project sees it. Image is reused between calls.
bool OpenAndPaintEveryTab(TForm1& Window, const QString& FileName, QImage& Image);
