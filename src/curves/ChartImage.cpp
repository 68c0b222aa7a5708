// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartImage.h"

#include "formats/SafeFile.h"
#include "widgets/FileChoice.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QBuffer>
#include <QChartView>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QSvgGenerator>
#include <QTimer>
#include <cmath>

namespace {

const QStringList SaveFilters{"PNG image (*.png)", "SVG picture (*.svg)", "PDF document (*.pdf)"};
const QStringList SaveSuffixes{"png", "svg", "pdf"};

// Rounds a fractional size up to whole pixels, with at least 1 on each side, so a zero-sized
// widget still gives a usable image; for example, 300.2 x 0 becomes 301 x 1.
QSize WholePixels(const QSizeF& Size) {
  return QSize(std::max(1, static_cast<int>(std::ceil(Size.width()))),
               std::max(1, static_cast<int>(std::ceil(Size.height()))));
}

// Watches the right button on a chart and opens its menu after a click that stayed put.
class TChartImageMenu : public QObject {
public:
  // Parented to Widget, so it is deleted with the chart. The filter goes on MouseTarget, which may
  // be a viewport rather than Widget itself.
  TChartImageMenu(QWidget* Widget, QWidget* MouseTarget, std::function<TChartImage()> Image,
                  std::function<bool(const QPoint&)> Accept, std::function<void()> Save)
      : QObject(Widget), FWidget(Widget), FImage(std::move(Image)), FAccept(std::move(Accept)),
        FSave(std::move(Save)) {
    MouseTarget->installEventFilter(this);
  }

protected:
  // Only watches: every event goes on to the base class's answer, so the widget's own press, drag
  // and release handling stays as it was.
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    // The second press of a quick pair arrives as a double click, so it counts as a press too. Any
    // press of another button clears FPressed, so a left press in between cancels a pending right
    // click.
    if (Event->type() == QEvent::MouseButtonPress || Event->type() == QEvent::MouseButtonDblClick) {
      auto* Mouse = static_cast<QMouseEvent*>(Event);
      FPressed = Mouse->button() == Qt::RightButton;
      FPressAt = Mouse->position().toPoint();
    } else if (Event->type() == QEvent::MouseButtonRelease) {
      auto* Mouse = static_cast<QMouseEvent*>(Event);
      const QPoint At = Mouse->position().toPoint();
      // The menu needs all four: a right release, a right press before it, a move shorter than the
      // drag distance measured as x plus y distance, and Accept's approval at the release point.
      // Accept is optional.
      if (Mouse->button() == Qt::RightButton && FPressed &&
          (At - FPressAt).manhattanLength() < QApplication::startDragDistance() &&
          (!FAccept || FAccept(At))) {
        const QPoint Global = Mouse->globalPosition().toPoint();
        // After the widget has seen the release, so a drag it ends is over first.
        QTimer::singleShot(0, this, [this, Global] { ShowMenu(Global); });
      }
      // Cleared on every release of any button, so a release without its own right press never
      // opens the menu.
      FPressed = false;
    }
    return QObject::eventFilter(Watched, Event);
  }

private:
  // A new menu is made for each click as a child of the chart widget, and it deletes itself on
  // close.
  void ShowMenu(const QPoint& Global) {
    auto* Menu = new QMenu(FWidget);
    Menu->setObjectName("ChartImageMenu");
    Menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* Copy = Menu->addAction("Copy image");
    Copy->setObjectName("CopyImageAction");
    QAction* Save = Menu->addAction("Save image...");
    Save->setObjectName("SaveImageAction");
    // FImage is called when the action fires, so the copy shows the chart as it is at that moment.
    connect(Copy, &QAction::triggered, this, [this] { CopyChartImage(FImage()); });
    // Queued: the dialog runs once the menu has closed.
    connect(
        Save, &QAction::triggered, this, [this] { SaveImage(); }, Qt::QueuedConnection);
    Menu->popup(Global);
  }

  // A Save given by the caller takes over the whole dialog-and-write path.
  void SaveImage() {
    if (FSave) {
      FSave();
      return;
    }
    // The dialog is made once and kept for later saves. QPointer turns null if its parent window
    // destroys it, and it is then made anew.
    if (!FDialog) {
      FDialog = new QFileDialog(FWidget->window());
      FDialog->setObjectName("SaveImageDialog");
      FDialog->setOption(QFileDialog::DontUseNativeDialog);
      FDialog->setAcceptMode(QFileDialog::AcceptSave);
      FDialog->setWindowTitle("Save image");
      FDialog->setNameFilters(SaveFilters);
      FDialog->setDefaultSuffix(SaveSuffixes[0]);
      connect(FDialog, &QFileDialog::filterSelected, this, [this](const QString& Filter) {
        // A filter not in the list gives index -1, for which value() falls back to "png".
        FDialog->setDefaultSuffix(SaveSuffixes.value(SaveFilters.indexOf(Filter), "png"));
      });
    }
    FileChoice::Prepare(FDialog);
    // Cancel or an empty selection returns without writing.
    if (FDialog->exec() != QDialog::Accepted || FDialog->selectedFiles().isEmpty())
      return;
    QString FileName = FDialog->selectedFiles().front();
    // SaveChartImage reports its own failures, so only a success is announced here.
    if (SaveChartImage(FImage(), FileName, FWidget))
      FileChoice::AnnounceWritten(FWidget, FileName);
  }

  QWidget* FWidget;
  std::function<TChartImage()> FImage;
  std::function<bool(const QPoint&)> FAccept;
  std::function<void()> FSave;
  QPointer<QFileDialog> FDialog;
  bool FPressed = false;
  QPoint FPressAt;
};

} // namespace

// The size is read now, but painting is deferred: Paint renders the widget as it is whenever Paint
// is called.
TChartImage WidgetImage(QWidget* Widget, std::function<void(bool Hide)> HideMarks) {
  TChartImage Image;
  Image.Size = QSizeF(Widget->size());
  // Through the QPointer, a Paint called after the widget is gone paints nothing.
  Image.Paint = [Widget = QPointer<QWidget>(Widget), HideMarks](QPainter& Painter) {
    if (!Widget)
      return;
    // HideMarks(true) and HideMarks(false) bracket the render, so marks vanish only for the
    // picture.
    if (HideMarks)
      HideMarks(true);
    // The chart and the labels over it, not the buttons some charts carry.
    Widget->render(&Painter, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    // Only direct children are drawn, each at its own position with its descendants, over the
    // widget. Separate windows and buttons are skipped. save/restore keep one child's translation
    // from shifting the next.
    for (QWidget* Child : Widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (Child->isVisible() && !Child->isWindow() && !qobject_cast<QAbstractButton*>(Child)) {
        Painter.save();
        Painter.translate(Child->pos());
        Child->render(&Painter, QPoint(), QRegion(),
                      QWidget::DrawWindowBackground | QWidget::DrawChildren);
        Painter.restore();
      }
    if (HideMarks)
      HideMarks(false);
  };
  return Image;
}

// The painter is scaled by 2, so Paint works in screen pixels while the bitmap has twice as many.
// For example, 300.5 x 200 rounds to 301 x 200 and gives a 602 x 400 image, filled white first.
QImage ChartBitmap(const TChartImage& Image) {
  // Twice the pixels, so the picture stays sharp in a printed report.
  constexpr int Scale = 2;
  QImage Bitmap(WholePixels(Image.Size) * Scale, QImage::Format_RGB32);
  Bitmap.fill(Qt::white);
  QPainter Painter(&Bitmap);
  Painter.setRenderHint(QPainter::Antialiasing);
  Painter.setRenderHint(QPainter::TextAntialiasing);
  Painter.scale(Scale, Scale);
  Image.Paint(Painter);
  return Bitmap;
}

// The suffix is lowercased, so "Chart.SVG" gives "svg"; "chart.jpeg" or a name with no suffix
// gives "png".
QString ChartImageKind(const QString& FileName) {
  const QString Suffix = QFileInfo(FileName).suffix().toLower();
  return SaveSuffixes.contains(Suffix) ? Suffix : QString("png");
}

// Any Kind other than "svg" or "pdf" falls to PNG. Each branch's painter ends inside its block,
// which completes the SVG or PDF output in Bytes before it is returned.
QByteArray ChartImageBytes(const TChartImage& Image, const QString& Kind) {
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  if (Kind == "svg") {
    QSvgGenerator Generator;
    Generator.setOutputDevice(&Buffer);
    // The nominal size is whole pixels while the view box keeps the exact size, so Paint's
    // coordinates map one to one.
    Generator.setSize(WholePixels(Image.Size));
    Generator.setViewBox(QRectF(QPointF(0, 0), Image.Size));
    Generator.setResolution(96);
    Generator.setTitle("Brenvoli chart");
    QPainter Painter(&Generator);
    Painter.setRenderHint(QPainter::Antialiasing);
    Image.Paint(Painter);
  } else if (Kind == "pdf") {
    QPdfWriter Writer(&Buffer);
    Writer.setCreator("Brenvoli");
    // One page the size of the chart, a pixel being 1/96 inch.
    Writer.setResolution(96);
    // 0.75 is 72 points per inch over 96 pixels per inch, so a 400 x 300 pixel chart gets a 300 x
    // 225 point page. ExactMatch keeps that custom size rather than a nearby standard one.
    Writer.setPageSize(
        QPageSize(Image.Size * 0.75, QPageSize::Point, "Chart", QPageSize::ExactMatch));
    Writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter Painter(&Writer);
    Painter.setRenderHint(QPainter::Antialiasing);
    Image.Paint(Painter);
  } else {
    ChartBitmap(Image).save(&Buffer, "PNG");
  }
  return Bytes;
}

bool SaveChartImage(const TChartImage& Image, const QString& FileName, QWidget* MessageParent) {
  // The format comes from the name's suffix alone; in the dialog, the default suffix supplies one
  // when none was typed.
  const QByteArray Bytes = ChartImageBytes(Image, ChartImageKind(FileName));
  TFileError Error;
  // The whole file is built in memory first, then written in one call; on failure, Error holds the
  // reason.
  if (WriteFileSafely(FileName.toStdString(),
                      std::string_view(Bytes.constData(), static_cast<std::size_t>(Bytes.size())),
                      Error))
    return true;
  // The title is the parent window's title, or the application name when there is no parent.
  QMessageBox::critical(MessageParent,
                        MessageParent ? MessageParent->window()->windowTitle()
                                      : QApplication::applicationName(),
                        "Cannot save " + QString::fromStdString(Error.Message()));
  return false;
}

// The clipboard gets the double-resolution bitmap, never the SVG or PDF form.
void CopyChartImage(const TChartImage& Image) {
  QApplication::clipboard()->setImage(ChartBitmap(Image));
}

void AddChartViewImageMenu(QChartView* View, std::function<void(bool Hide)> HideMarks,
                           std::function<bool()> HandleHeld) {
  AddChartImageMenu(
      View, [View, HideMarks] { return WidgetImage(View, HideMarks); },
      [View, HandleHeld](const QPoint& At) {
        QChart* Chart = View->chart();
        return Chart->plotArea().contains(Chart->mapFromScene(View->mapToScene(At))) &&
               !(HandleHeld && HandleHeld());
      });
}

void AddChartImageMenu(QWidget* Widget, std::function<TChartImage()> Image,
                       std::function<bool(const QPoint& At)> Accept, std::function<void()> Save) {
  // A scroll area's viewport receives the mouse.
  auto* Area = qobject_cast<QAbstractScrollArea*>(Widget);
  QWidget* MouseTarget = Area ? Area->viewport() : Widget;
  // Not leaked: the constructor parents the object to Widget, which deletes it.
  new TChartImageMenu(Widget, MouseTarget, std::move(Image), std::move(Accept), std::move(Save));
}
