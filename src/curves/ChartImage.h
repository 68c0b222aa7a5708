// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QSizeF>
#include <QString>
#include <functional>

class QChartView;
class QPainter;
class QWidget;

// A picture of a chart: its size in screen pixels and how to paint it with its top left
// corner at the painter's origin.
struct TChartImage {
  QSizeF Size;
  std::function<void(QPainter&)> Paint;
};

// A widget as shown, with its child widgets (titles, overlaid labels). HideMarks, when set,
// is called with true before painting and false after, to leave out handles and hover marks.
TChartImage WidgetImage(QWidget* Widget, std::function<void(bool Hide)> HideMarks = {});

// At twice the screen resolution.
QImage ChartBitmap(const TChartImage& Image);
// "png", "svg" or "pdf": what a file name's suffix asks for; png for anything else.
QString ChartImageKind(const QString& FileName);
QByteArray ChartImageBytes(const TChartImage& Image, const QString& Kind);
// Written through the safe file writer; on failure one message box names the file and reason.
bool SaveChartImage(const TChartImage& Image, const QString& FileName, QWidget* MessageParent);
void CopyChartImage(const TChartImage& Image);

// The chart's context menu with "Copy image" and "Save image...". It opens on a right click
// that did not move and that Accept takes (inside the plot, on no handle; asked at the
// release, before the widget sees it). The widget's own handling of the mouse goes on as
// before. Save, when set, replaces the file dialog and writer (a chart with a writer of its
// own). Mouse positions are those of the widget's events (a chart view's viewport).
void AddChartImageMenu(QWidget* Widget, std::function<TChartImage()> Image,
                       std::function<bool(const QPoint& At)> Accept = {},
                       std::function<void()> Save = {});

// The menu on a chart view: the view as shown, on a click inside the plot area while
// HandleHeld (when set) says no handle was pressed.
void AddChartViewImageMenu(QChartView* View, std::function<void(bool Hide)> HideMarks = {},
                           std::function<bool()> HandleHeld = {});
