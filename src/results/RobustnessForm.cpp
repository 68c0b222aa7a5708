// SPDX-License-Identifier: GPL-3.0-or-later
#include "RobustnessForm.h"

#include "Tipping.h"
#include "formats/OneLine.h"
#include "project/ProjectDocument.h"
#include "widgets/NumberEdit.h"

#include <QAbstractTableModel>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <utility>

Q_DECLARE_METATYPE(TRobustness)

namespace {

// The strip's colours: the range neutral and pale, as on the pathways map, its median darker,
// and the share that holds in green.
const QColor RangeColor(0xcf, 0xd3, 0xd8);
const QColor MedianColor(0x6b, 0x70, 0x78);
const QColor HoldsColor(0x4c, 0x99, 0x60);
const QColor GridColor(0xe6, 0xe6, 0xe6);

constexpr double StripPad = 8;
constexpr double ArrowRoom = 12;
constexpr double GaugeWidth = 34;

// The header of the command's table, as every table of figures has it.
const std::vector<std::string>& CommandHeader() {
  static const std::vector<std::string> Header = RobustnessTextTable(TProjectDocument(), {})[0];
  return Header;
}

// Round years on the axis, their labels well apart in that font.
std::vector<int> StripTicks(const TTippingStrip& Strip, const QFontMetrics& Metrics) {
  const double Room = Metrics.horizontalAdvance("0000") + 24;
  const double Span = Strip.LastYear - Strip.FirstYear;
  if (Span <= 0 || Strip.Axis.width() <= 0)
    return {Strip.FirstYear};
  const int Most = std::max(1, static_cast<int>(Strip.Axis.width() / Room));
  const double Step = RoundYearStep(Span, Most);
  std::vector<int> Ticks;
  for (double Year = std::ceil(Strip.FirstYear / Step) * Step; Year <= Strip.LastYear; Year += Step)
    Ticks.push_back(static_cast<int>(Year));
  return Ticks;
}

} // namespace

double TTippingStrip::XOfYear(double Year) const {
  if (LastYear <= FirstYear)
    return Axis.left();
  return Axis.left() + (Year - FirstYear) * Axis.width() / (LastYear - FirstYear);
}

double TTippingStrip::XOf(std::int32_t Tipping) const {
  return Tipping == HoldsThroughout ? Axis.right() : XOfYear(Tipping);
}

TTippingStrip TippingStripIn(const QRectF& Cell, int FirstYear, int LastYear) {
  TTippingStrip Strip;
  Strip.FirstYear = FirstYear;
  Strip.LastYear = LastYear;
  const double GaugeLeft = Cell.right() - StripPad - GaugeWidth;
  Strip.Gauge = QRectF(GaugeLeft, Cell.top(), GaugeWidth, Cell.height());
  const double Right = std::max(Cell.left() + StripPad + 1, GaugeLeft - ArrowRoom - 4);
  Strip.Axis = QRectF(QPointF(Cell.left() + StripPad, Cell.top()), QPointF(Right, Cell.bottom()));
  return Strip;
}

// The figures and their texts, one row per alternative in order; the strip's column has no
// text of its own.
class TRobustnessModel : public QAbstractTableModel {
public:
  // The exact value a column sorts by; the figures of a row, for its strip.
  static constexpr int SortRole = Qt::UserRole;
  static constexpr int FiguresRole = Qt::UserRole + 1;

  explicit TRobustnessModel(QObject* Parent) : QAbstractTableModel(Parent) {}

  const std::vector<TRobustness>& Rows() const { return FRows; }
  int FirstYear() const { return FFirstYear; }
  int LastYear() const { return FLastYear; }

  // Texts holds the header, then a row per figures.
  void SetFigures(std::vector<TRobustness> Rows, TTextTable Texts, int FirstYear, int LastYear) {
    beginResetModel();
    FRows = std::move(Rows);
    FTexts = std::move(Texts);
    FFirstYear = FirstYear;
    FLastYear = LastYear;
    endResetModel();
  }

  int rowCount(const QModelIndex& Parent = {}) const override {
    return Parent.isValid() ? 0 : static_cast<int>(FRows.size());
  }
  int columnCount(const QModelIndex& Parent = {}) const override {
    return Parent.isValid() ? 0 : TRobustnessForm::StripColumn + 1;
  }

  QVariant data(const QModelIndex& Index, int Role) const override {
    if (!Index.isValid())
      return {};
    const auto Row = static_cast<std::size_t>(Index.row());
    const int Column = Index.column();
    const TRobustness& R = FRows[Row];
    const std::vector<std::string>& Texts = FTexts[Row + 1];
    switch (Role) {
    case Qt::DisplayRole:
      if (Column == 0)
        return QString::fromStdString(NameOnOneLine(Texts[0]));
      return Column < TRobustnessForm::StripColumn
                 ? QString::fromStdString(Texts[static_cast<std::size_t>(Column)])
                 : QVariant();
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::AlignVCenter | (Column == 0 ? Qt::AlignLeft : Qt::AlignRight));
    case Qt::ToolTipRole:
      if (Column != TRobustnessForm::StripColumn)
        return {};
      return QString("P10 %1, P50 %2, P90 %3; holds in %4 % of the futures")
          .arg(QString::fromStdString(Texts[2]), QString::fromStdString(Texts[3]),
               QString::fromStdString(Texts[4]), QString::fromStdString(Texts[1]));
    case FiguresRole:
      return QVariant::fromValue(R);
    case SortRole:
      return SortValue(R, Column, Texts[0]);
    default:
      return {};
    }
  }

  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override {
    if (Orientation != Qt::Horizontal)
      return QAbstractTableModel::headerData(Section, Orientation, Role);
    if (Role == Qt::DisplayRole)
      return Section < TRobustnessForm::StripColumn
                 ? QString::fromStdString(CommandHeader()[static_cast<std::size_t>(Section)])
                 : QString("Tipping years");
    // The strip's header keeps its lower line for the years.
    if (Role == Qt::TextAlignmentRole)
      return Section == TRobustnessForm::StripColumn
                 ? static_cast<int>(Qt::AlignHCenter | Qt::AlignTop)
                 : static_cast<int>(Qt::AlignCenter | Qt::TextWordWrap);
    return {};
  }

private:
  // Years and figures sort as numbers, holds after every year (HoldsThroughout is the greatest
  // of all); the strip by its median year.
  static QVariant SortValue(const TRobustness& R, int Column, const std::string& Name) {
    switch (Column) {
    case 0:
      return QString::fromStdString(Name);
    case 1:
      return R.Members > 0 ? 100.0 * R.Holding / R.Members : 0.0;
    case 2:
      return R.TippingP10;
    case 3:
    case TRobustnessForm::StripColumn:
      return R.TippingP50;
    case 4:
      return R.TippingP90;
    case 5:
      return R.MeanCost;
    case 6:
      return R.P90Cost;
    case 7:
      return R.MeanPopulation;
    case 8:
      return R.MeanAssets;
    default:
      return {};
    }
  }

  std::vector<TRobustness> FRows;
  TTextTable FTexts;
  int FFirstYear = 0;
  int FLastYear = 0;
};

namespace {

// The strip of a row: the P10 to P90 bar on the common axis, an arrow where P90 holds, a tick
// at P50, and the gauge of the share that holds. Greyed while the figures are not current.
class TTippingStripDelegate : public QStyledItemDelegate {
public:
  TTippingStripDelegate(const TRobustnessModel* Model, QObject* Parent)
      : QStyledItemDelegate(Parent), FModel(Model) {}

  void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
             const QModelIndex& Index) const override {
    QStyledItemDelegate::paint(Painter, Option, Index);
    const QVariant Figures = Index.data(TRobustnessModel::FiguresRole);
    if (!Figures.canConvert<TRobustness>())
      return;
    const TRobustness R = Figures.value<TRobustness>();
    const TTippingStrip Strip =
        TippingStripIn(QRectF(Option.rect), FModel->FirstYear(), FModel->LastYear());
    Painter->save();
    Painter->setRenderHint(QPainter::Antialiasing);
    if (!(Option.state & QStyle::State_Enabled))
      Painter->setOpacity(0.35);
    const double Mid = Strip.Axis.center().y();
    const double Half = std::clamp(Strip.Axis.height() / 2 - 5, 3.0, 7.0);
    Painter->setPen(QPen(GridColor, 1));
    for (const int Year : StripTicks(Strip, Option.fontMetrics))
      Painter->drawLine(QPointF(Strip.XOfYear(Year), Option.rect.top()),
                        QPointF(Strip.XOfYear(Year), Option.rect.bottom()));

    const double From = Strip.XOf(R.TippingP10);
    const double To = Strip.XOf(R.TippingP90);
    Painter->setPen(Qt::NoPen);
    Painter->setBrush(RangeColor);
    // A range within one year still shows as a sliver.
    Painter->drawRect(QRectF(From, Mid - Half, std::max(To - From, 2.0), 2 * Half));
    if (R.TippingP90 == HoldsThroughout) {
      const QPointF Arrow[3] = {
          {To, Mid - Half - 1}, {To + ArrowRoom - 2, Mid}, {To, Mid + Half + 1}};
      Painter->drawPolygon(Arrow, 3);
    }
    if (R.TippingP50 != HoldsThroughout) {
      const double X = Strip.XOfYear(R.TippingP50);
      Painter->setPen(QPen(MedianColor, 2));
      Painter->drawLine(QPointF(X, Mid - Half - 2), QPointF(X, Mid + Half + 2));
    }

    const QRectF Gauge(Strip.Gauge.left(), Mid - Half, Strip.Gauge.width(), 2 * Half);
    const double Share = R.Members > 0 ? static_cast<double>(R.Holding) / R.Members : 0;
    Painter->setPen(Qt::NoPen);
    Painter->setBrush(HoldsColor);
    Painter->drawRect(QRectF(Gauge.left(), Gauge.top(), Gauge.width() * Share, Gauge.height()));
    Painter->setPen(QPen(QColor(140, 140, 140), 1));
    Painter->setBrush(Qt::NoBrush);
    Painter->drawRect(Gauge);
    Painter->restore();
  }

private:
  const TRobustnessModel* FModel;
};

// The strip's header: its title above, the years of the common axis below.
class TTippingStripHeader : public QHeaderView {
public:
  TTippingStripHeader(const TRobustnessModel* Model, QWidget* Parent)
      : QHeaderView(Qt::Horizontal, Parent), FModel(Model) {}

protected:
  void paintSection(QPainter* Painter, const QRect& Rect, int Logical) const override {
    // The base leaves the painter clipped to nothing.
    Painter->save();
    QHeaderView::paintSection(Painter, Rect, Logical);
    Painter->restore();
    if (Logical != TRobustnessForm::StripColumn || FModel->rowCount() == 0)
      return;
    const TTippingStrip Strip =
        TippingStripIn(QRectF(Rect), FModel->FirstYear(), FModel->LastYear());
    const QFontMetrics Metrics = fontMetrics();
    const double Base = Rect.bottom() - 4;
    // The rows' grid lines are on these years: spaced in the rows' font.
    const std::vector<int> Ticks = StripTicks(Strip, parentWidget()->fontMetrics());
    Painter->save();
    Painter->setPen(palette().color(QPalette::Text));
    for (const int Year : Ticks) {
      const double X = Strip.XOfYear(Year);
      const QString Text = QString::number(Year);
      const double Width = Metrics.horizontalAdvance(Text);
      // The outer labels stay within the section and clear of the gauge's.
      const double Left =
          std::clamp(X - Width / 2, Rect.left() + 2.0, Strip.Gauge.left() - ArrowRoom - Width);
      Painter->drawLine(QPointF(X, Base - 2), QPointF(X, Base + 2));
      Painter->drawText(QPointF(Left, Base - 4), Text);
    }
    const QString Holds = "holds";
    Painter->drawText(
        QPointF(Strip.Gauge.center().x() - Metrics.horizontalAdvance(Holds) / 2.0, Base - 4),
        Holds);
    Painter->restore();
  }

private:
  const TRobustnessModel* FModel;
};

QString FuturesText(int Count) {
  return Count == 1 ? QString("1 future") : QString("%1 futures").arg(Count);
}

} // namespace

struct TRobustnessForm::TResult {
  std::vector<TRobustness> Rows;
  TTextTable Texts;
  int FirstYear = 0;
  int LastYear = 0;
  QString Failure;
};

TRobustnessForm::TRobustnessForm(QWidget* Parent) : QWidget(Parent) {
  setObjectName("RobustnessForm");
  FModel = new TRobustnessModel(this);
  FSorted = new QSortFilterProxyModel(this);
  FSorted->setSourceModel(FModel);
  FSorted->setSortRole(TRobustnessModel::SortRole);

  RobustnessNote = new QLabel(this);
  RobustnessNote->setObjectName("RobustnessNote");
  RobustnessNote->setContentsMargins(8, 4, 8, 2);
  RobustnessTable = new QTableView(this);
  RobustnessTable->setObjectName("RobustnessTable");
  auto* Header = new TTippingStripHeader(FModel, RobustnessTable);
  RobustnessTable->setHorizontalHeader(Header);
  RobustnessTable->setModel(FSorted);
  RobustnessTable->setItemDelegateForColumn(StripColumn,
                                            new TTippingStripDelegate(FModel, RobustnessTable));
  RobustnessTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  RobustnessTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  RobustnessTable->setWordWrap(false);
  RobustnessTable->verticalHeader()->hide();
  RobustnessTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // The alternatives' own order until a column is chosen; a third click returns to it.
  Header->setSortIndicator(-1, Qt::AscendingOrder);
  Header->setSortIndicatorClearable(true);
  Header->setSectionsClickable(true);
  Header->setHighlightSections(false);
  // Beside the names, however far the figures scroll; it takes the room they leave.
  Header->moveSection(StripColumn, 1);
  Header->setSectionResizeMode(StripColumn, QHeaderView::Fixed);
  RobustnessTable->viewport()->installEventFilter(this);
  Header->setFixedHeight(2 * Header->fontMetrics().height() + 16);
  RobustnessTable->setSortingEnabled(true);

  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  Layout->addWidget(RobustnessNote);
  Layout->addWidget(RobustnessTable, 1);
  hide();
}

TRobustnessForm::~TRobustnessForm() = default;

const std::vector<TRobustness>& TRobustnessForm::Rows() const {
  return FModel->Rows();
}

QSize TRobustnessForm::sizeHint() const {
  const int Rows = std::clamp(FModel->rowCount(), 3, 8);
  const int Height = RobustnessNote->sizeHint().height() +
                     RobustnessTable->horizontalHeader()->height() +
                     Rows * RobustnessTable->verticalHeader()->defaultSectionSize() +
                     RobustnessTable->horizontalScrollBar()->sizeHint().height() +
                     2 * RobustnessTable->frameWidth() + 4;
  return {QWidget::sizeHint().width(), Height};
}

void TRobustnessForm::UpdateTable() {
  if (!FProject)
    return;
  const std::optional<TEnsemble>& Ensemble = FProject->Pressures.Ensemble();
  if (!Ensemble) {
    FThread.Stop();
    FWaitingFor = 0;
    FModel->SetFigures({}, {}, 0, 0);
    hide();
    return;
  }
  show();
  FMembers = Ensemble->MemberCount();
  FFailure.clear();
  auto Project = std::make_shared<const TProjectDocument>(*FProject);
  const char Separator = UserDecimalSeparator();
  FWaitingFor = FThread.Submit(
      [this, Project, Separator](std::uint64_t Number, const std::atomic<bool>& Stop) {
        TResult Result;
        Result.FirstYear = Project->FirstYear();
        Result.LastYear = Project->LastYear();
        try {
          Result.Rows = ComputeRobustness(*Project, &Stop);
          if (!Stop)
            Result.Texts = RobustnessTextTable(*Project, Result.Rows, Separator);
        } catch (const std::exception& Error) {
          Result.Rows.clear();
          Result.Failure = QString::fromStdString(Error.what());
        }
        // A run stopped early has only some of the futures: never shown.
        if (Stop)
          return;
        // Figures for a form already gone are dropped with its posted events.
        QMetaObject::invokeMethod(
            this,
            [this, Number, Result = std::move(Result)]() mutable {
              Arrived(Number, std::move(Result));
            },
            Qt::QueuedConnection);
      });
  ShowNote();
}

void TRobustnessForm::Arrived(std::uint64_t Number, TResult Result) {
  // Figures of a project edited since are dropped.
  if (Number != FWaitingFor)
    return;
  FWaitingFor = 0;
  FFailure = Result.Failure;
  if (!FFailure.isEmpty())
    Result.Texts.clear();
  FModel->SetFigures(std::move(Result.Rows), std::move(Result.Texts), Result.FirstYear,
                     Result.LastYear);
  FitColumns();
  ShowNote();
}

void TRobustnessForm::ShowNote() {
  // Figures that are not the project's show greyed under the note that says so.
  RobustnessTable->setEnabled(!Pending());
  if (Pending())
    RobustnessNote->setText("Computing the robustness over " + FuturesText(FMembers) + "...");
  else if (!FFailure.isEmpty())
    RobustnessNote->setText("The robustness could not be computed: " + FFailure);
  else
    RobustnessNote->setText("Robustness over " + FuturesText(FMembers));
}

void TRobustnessForm::FitColumns() {
  // Headers wrap: a column is as wide as its texts or the longest word of its header.
  const QFontMetrics Header = RobustnessTable->horizontalHeader()->fontMetrics();
  const QFontMetrics Cells = RobustnessTable->fontMetrics();
  for (int Column = 0; Column < StripColumn; ++Column) {
    // The header on two lines, broken where the longer line is shortest.
    const QStringList Words =
        FModel->headerData(Column, Qt::Horizontal, Qt::DisplayRole).toString().split(' ');
    int Width = Header.horizontalAdvance(Words.join(' '));
    for (qsizetype Break = 1; Break < Words.size(); ++Break)
      Width = std::min(Width, std::max(Header.horizontalAdvance(Words.first(Break).join(' ')),
                                       Header.horizontalAdvance(Words.sliced(Break).join(' '))));
    Width += 24;
    for (int Row = 0; Row < FModel->rowCount(); ++Row)
      Width = std::max(Width,
                       Cells.horizontalAdvance(FModel->index(Row, Column).data().toString()) + 16);
    RobustnessTable->setColumnWidth(Column, std::min(Width, 320));
  }
  FitStrip();
}

void TRobustnessForm::FitStrip() {
  int Others = 0;
  for (int Column = 0; Column < StripColumn; ++Column)
    Others += RobustnessTable->columnWidth(Column);
  RobustnessTable->setColumnWidth(
      StripColumn, std::max(MinimumStripWidth, RobustnessTable->viewport()->width() - Others));
}

bool TRobustnessForm::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == RobustnessTable->viewport() && Event->type() == QEvent::Resize)
    FitStrip();
  return QWidget::eventFilter(Watched, Event);
}
