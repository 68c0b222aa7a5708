// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PathwaysMap.h"

#include <QWidget>
#include <functional>
#include <optional>

class QPainter;

// Fonts and text widths of the map's texts on screen and in images and PDF files.
QFont MapFont(TMapTextRole Role, const TMapStyle& Style);
TMapTextWidth QtMapTextWidths(const TMapStyle& Style);
// Paints a placed map with its top left corner at the painter's origin; with Visible, only
// the lanes that reach into it.
void PaintPathwaysMap(QPainter& Painter, const TPathwaysMap& Map, const TMapPlacement& Placement,
                      const QRectF* Visible = nullptr);

// The map on screen: fills the widget's width, and its height as far as the lanes stay
// legible. Hovering shows a segment in full; a double click picks its alternative.
class TPathwaysMapView : public QWidget {
  Q_OBJECT
public:
  explicit TPathwaysMapView(QWidget* Parent = nullptr);

  void SetMap(TPathwaysMap Map);
  const TPathwaysMap& Map() const { return FMap; }
  const TMapPlacement& Placement() const { return FPlacement; }

  // The lane and segment under a point, if any.
  struct THit {
    int Lane = -1;
    int Segment = -1;
  };
  THit HitTest(QPointF Point) const;
  // The hover text at a point; empty where there is nothing.
  QString ToolTipAt(QPointF Point) const;

  std::function<void(int Alternative)> OnLaneDoubleClicked;

protected:
  bool event(QEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;

private:
  void Place();

  TPathwaysMap FMap;
  TMapPlacement FPlacement;
  // Measured once: the fonts of the map do not change.
  TMapTextWidth FTextWidth;
};
