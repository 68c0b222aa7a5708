// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// What is installed with the program: the example projects and the user's guide. A build run
// from its own tree, not installed, finds them in the sources.
QString ExamplesFolder();
QStringList ExampleFiles();
QString UserGuideFile();
