// SPDX-License-Identifier: GPL-3.0-or-later
#include "PathwaysMapSvg.h"

#include "formats/Xml.h"
#include "results/Readout.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace {

// Advance widths of the printable ASCII characters, in thousandths of the font size, of the
// metric-compatible sans-serif faces (Helvetica, Arial, Liberation Sans).
constexpr std::array<std::uint16_t, 95> AsciiWidths{{
    278, 278, 355, 556, 556, 889, 667,  191, 333, 333, 389, 584, 278, 333, 278, 278, // ' '../
    556, 556, 556, 556, 556, 556, 556,  556, 556, 556,                               // 0..9
    278, 278, 584, 584, 584, 556, 1015,                                              // :..@
    667, 667, 722, 722, 667, 611, 778,  722, 278, 500, 667, 556, 833,                // A..M
    722, 778, 667, 778, 722, 667, 611,  722, 667, 944, 667, 667, 611,                // N..Z
    278, 278, 278, 469, 556, 333,                                                    // [..`
    556, 556, 500, 556, 556, 278, 556,  556, 222, 222, 500, 222, 833,                // a..m
    556, 556, 556, 556, 333, 500, 278,  556, 500, 722, 500, 500, 500,                // n..z
    334, 260, 334, 584,                                                              // {..~
}};

// Rounds to tenths and prints no trailing zero or exponent. 12.34 gives 123 tenths, printed as
// "12.3"; 5 gives "5"; -1.25 gives -13 tenths, printed as "-1.3", because llround rounds halves
// away from zero. -0.04 rounds to 0 and prints "0", never "-0".
std::string Number(double Value) {
  // Tenths of a pixel are plenty, and keep the file short and the same on every machine.
  const long long Tenths = std::llround(Value * 10);
  std::string Text = Tenths < 0 ? "-" : "";
  const long long Abs = Tenths < 0 ? -Tenths : Tenths;
  Text += std::to_string(Abs / 10);
  if (Abs % 10)
    Text += "." + std::to_string(Abs % 10);
  return Text;
}

// Characters XML 1.0 does not allow are left out, so the picture always parses.
std::string XmlSafe(std::string_view Text) {
  // Bytes from 0x20 up pass unchanged, so multi-byte UTF-8 stays whole; only control bytes other
  // than tab, newline and carriage return are dropped.
  std::string Safe;
  Safe.reserve(Text.size());
  for (const char C : Text)
    if (static_cast<unsigned char>(C) >= 0x20 || C == '\t' || C == '\n' || C == '\r')
      Safe += C;
  return Safe;
}

// Each helper cleans first and escapes after. Values given straight to TSvg::A are written as they
// are, so text from the map has to go through Attr.
std::string Attr(std::string_view Text) {
  return EscapeXmlAttribute(XmlSafe(Text));
}
std::string Body(std::string_view Text) {
  return EscapeXmlText(XmlSafe(Text));
}

// The three corners of an arrow pointing right: the base at X, the tip at X + Length.
std::string HoldsArrowPoints(double X, double Y, double Half, double Length) {
  // Example: X 10, Y 20, Half 6, Length 9.6 gives "10,14 19.6,20 10,26".
  return Number(X) + "," + Number(Y - Half) + " " + Number(X + Length) + "," + Number(Y) + " " +
         Number(X) + "," + Number(Y + Half);
}

// Builds the whole file in one string. Each element starts with Open, takes attributes through A,
// and must then be finished by exactly one of End, Text or Titled, which close the tag Open left
// open.
class TSvg {
public:
  std::string Out;

  // Appends "<Name" and the attributes; the caller closes the tag.
  TSvg& Open(std::string_view Name) {
    Out += '<';
    Out += Name;
    return *this;
  }
  TSvg& A(std::string_view Name, std::string_view Value) {
    Out += ' ';
    Out += Name;
    Out += "=\"";
    Out += Value;
    Out += '"';
    return *this;
  }
  TSvg& A(std::string_view Name, double Value) { return A(Name, Number(Value)); }
  void End() { Out += "/>\n"; }
  // Escaped must already be escaped body text, unlike Titled, which escapes its title itself.
  void Text(std::string_view Name, std::string_view Escaped) {
    Out += '>';
    Out += Escaped;
    Out += "</";
    Out += Name;
    Out += ">\n";
  }
  // A shape with a hover text.
  void Titled(std::string_view Name, std::string_view Title) {
    Out += "><title>";
    Out += Body(Title);
    Out += "</title></";
    Out += Name;
    Out += ">\n";
  }
};

} // namespace

// Sums per-byte widths in thousandths of the font size. Printable ASCII comes from the table, lead
// bytes 0xE3 to 0xEF count 1000, and other non-ASCII lead bytes count 600. Continuation bytes,
// control bytes and DEL add nothing, so each multi-byte character counts once. Example: "Ab" at
// size 10, not bold, is 667 + 556 = 1223, giving 1.223 × 10 × 1.03 ≈ 12.6.
double EstimatedTextWidth(std::string_view Text, double FontSize, bool Bold) {
  double Thousandths = 0;
  for (std::size_t I = 0; I < Text.size(); ++I) {
    const auto C = static_cast<unsigned char>(Text[I]);
    if (C >= 0x20 && C < 0x7F)
      Thousandths += AsciiWidths[C - 0x20];
    else if (C >= 0xE3 && C < 0xF0)
      Thousandths += 1000; // the wide scripts of East Asia
    else if ((C & 0xC0) != 0x80 && C >= 0x80)
      Thousandths += 600;
  }
  // A bold face runs wider; a little room for faces that differ.
  return Thousandths / 1000 * FontSize * (Bold ? 1.1 : 1.03);
}

TMapTextWidth EstimatedTextWidths(const TMapStyle& Style) {
  // Captures the style by value, so the measure stays valid after the caller's style is gone. Only
  // lane names count as bold, matching the bold lane text written below.
  return [Style](std::string_view Text, TMapTextRole Role) {
    return EstimatedTextWidth(Text, Style.FontSize(Role), Role == TMapTextRole::Lane);
  };
}

// Each channel is taken as 0 to 255 and written as two lowercase hex digits, high nibble first.
// Red 255, green 128, blue 0 gives "#ff8000".
std::string MapColorHex(TColor Color) {
  static constexpr char Digits[] = "0123456789abcdef";
  std::string Hex = "#";
  for (const int Part : {RedOf(Color), GreenOf(Color), BlueOf(Color)}) {
    Hex += Digits[Part >> 4];
    Hex += Digits[Part & 15];
  }
  return Hex;
}

std::string SegmentDescription(const TPathwaysMap& Map, const TMapLane& Lane,
                               const TMapSegment& Segment, char DecimalSeparator) {
  // A segment with no long name is listed as "none". Capacity uses the given decimal separator, so
  // SVG titles (default '.') and the view's tooltips (the user's separator) can read differently.
  const std::string Measures = Segment.LongName.empty() ? "none" : Segment.LongName;
  std::string Capacity = FormatReadoutNumber(Segment.CapacityAtStart, DecimalSeparator);
  if (!Map.CapacityUnits.empty())
    Capacity += " " + Map.CapacityUnits;
  return "Alternative: " + Lane.Name + "\nMeasures: " + Measures +
         "\nYears: " + std::to_string(Segment.From) + "\xE2\x80\x93" + std::to_string(Segment.To) +
         "\nCapacity at start: " + Capacity;
}

std::string WritePathwaysMapSvg(const TPathwaysMap& Map, const TMapPlacement& P) {
  const TMapStyle& Style = P.Style;
  TSvg S;
  S.Out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  // Width and height repeat the viewBox, so one unit is one pixel at natural size.
  S.Open("svg")
      .A("xmlns", "http://www.w3.org/2000/svg")
      .A("width", P.Width)
      .A("height", P.Height)
      .A("viewBox", "0 0 " + Number(P.Width) + " " + Number(P.Height))
      .A("font-family", "Helvetica, Arial, 'Liberation Sans', sans-serif");
  S.Out += ">\n<title>Adaptation pathways map</title>\n";
  S.Open("rect").A("width", P.Width).A("height", P.Height).A("fill", "#ffffff").End();

  // Elements are written back to front, each painting over earlier ones. This order is the drawing
  // order, and it matches PaintPathwaysMap. Shaded lanes keep an 8-pixel margin on each side.
  for (const TPlacedLane& Lane : P.Lanes)
    if (Lane.Shaded)
      S.Open("rect")
          .A("x", 8)
          .A("y", Lane.Top)
          .A("width", P.Width - 16)
          .A("height", Lane.Bottom - Lane.Top)
          .A("fill", "#f4f5f7")
          .End();
  // Grid lines run from the top of the lanes down to the axis; the short tick marks below the axis
  // are written later.
  for (const TPlacedTick& Tick : P.Ticks)
    S.Open("line")
        .A("x1", Tick.X)
        .A("y1", P.LanesTop)
        .A("x2", Tick.X)
        .A("y2", P.AxisY)
        .A("stroke", "#e2e4e8")
        .A("stroke-width", 1)
        .End();

  // Under everything drawn on a lane: where it tips over the ensemble's futures.
  for (const TPlacedRange& Placed : P.Ranges) {
    const TMapLane& Lane = Map.Lanes[static_cast<std::size_t>(Placed.Lane)];
    // Dereferenced without a check, so the placement must place ranges only for lanes that have
    // one.
    const TMapTippingRange& Range = *Lane.Range;
    S.Open("g")
        .A("class", "tipping-range")
        .A("data-alternative", std::to_string(Lane.Alternative))
        .A("data-p10", TippingText(Range.P10))
        .A("data-p50", TippingText(Range.P50))
        .A("data-p90", TippingText(Range.P90));
    S.Out += ">\n<title>" +
             Body(Lane.Name + "\nTipping over " + std::to_string(Map.RangeMembers) +
                  " futures: P10 " + TippingText(Range.P10) + ", P50 " + TippingText(Range.P50) +
                  ", P90 " + TippingText(Range.P90)) +
             "</title>\n";
    S.Open("rect")
        .A("x", Placed.X1)
        .A("y", Placed.Y1)
        .A("width", Placed.X2 - Placed.X1)
        .A("height", Placed.Y2 - Placed.Y1)
        .A("fill", MapColorHex(MapRangeColor))
        .End();
    // The arrow is as long as the band is tall, its base on the band's right end and centred on
    // its height.
    if (Placed.Arrow)
      S.Open("polygon")
          .A("points", HoldsArrowPoints(Placed.X2, (Placed.Y1 + Placed.Y2) / 2,
                                        (Placed.Y2 - Placed.Y1) / 2, Placed.Y2 - Placed.Y1))
          .A("fill", MapColorHex(MapRangeColor))
          .End();
    if (Placed.TickX)
      S.Open("line")
          .A("x1", *Placed.TickX)
          .A("y1", Placed.Y1)
          .A("x2", *Placed.TickX)
          .A("y2", Placed.Y2)
          .A("stroke", MapColorHex(MapRangeTickColor))
          .A("stroke-width", 2)
          .End();
    S.Out += "</g>\n";
  }

  // An outline under each lane's line keeps pale colours visible on white.
  for (std::size_t L = 0; L < P.Lanes.size(); ++L) {
    const TMapLane& Lane = Map.Lanes[L];
    S.Open("line")
        .A("x1", P.XOfYear(Lane.Segments.front().From))
        .A("y1", P.Lanes[L].Y)
        .A("x2", P.XOfYear(Lane.Segments.back().To))
        .A("y2", P.Lanes[L].Y)
        .A("stroke", "#4d4d4d")
        .A("stroke-width", P.LineWidth + 2)
        .A("stroke-linecap", "round")
        .End();
  }
  // The data- attributes give other tools the alternative, measure code and years. The title
  // carries the same facts as the view's tooltip, with '.' as the decimal separator.
  for (const TPlacedSegment& Placed : P.Segments) {
    const TMapLane& Lane = Map.Lanes[Placed.Lane];
    const TMapSegment& Segment = Lane.Segments[Placed.Segment];
    S.Open("line")
        .A("class", "segment")
        .A("data-alternative", std::to_string(Lane.Alternative))
        .A("data-code", Attr(Segment.Code))
        .A("data-from", std::to_string(Segment.From))
        .A("data-to", std::to_string(Segment.To))
        .A("x1", Placed.X1)
        .A("y1", Placed.Y)
        .A("x2", Placed.X2)
        .A("y2", Placed.Y)
        .A("stroke", MapColorHex(Placed.Color))
        .A("stroke-width", P.LineWidth)
        .A("stroke-linecap", "round")
        .Titled("line", SegmentDescription(Map, Lane, Segment));
  }
  for (const TPlacedTipping& Placed : P.Tippings) {
    const TMapLane& Lane = Map.Lanes[Placed.Lane];
    const TMapTipping& Mark = Lane.Tippings[Placed.Mark];
    S.Open("rect")
        .A("class", "tipping")
        .A("data-alternative", std::to_string(Lane.Alternative))
        .A("data-scenario", std::to_string(Mark.Scenario))
        .A("data-year", std::to_string(Mark.Year))
        .A("x", Placed.X - Placed.Thickness / 2)
        .A("y", Placed.Y1)
        .A("width", Placed.Thickness)
        .A("height", Placed.Y2 - Placed.Y1)
        .A("fill", MapColorHex(Placed.Color))
        .Titled("rect", Lane.Name + "\nTipping point " + std::to_string(Mark.Year));
  }
  for (const TPlacedHolds& Placed : P.Holds) {
    const TMapLane& Lane = Map.Lanes[Placed.Lane];
    S.Open("polygon")
        .A("class", "holds")
        .A("data-alternative", std::to_string(Lane.Alternative))
        .A("data-scenario", std::to_string(Lane.Holds[Placed.Mark].Scenario))
        .A("points", HoldsArrowPoints(Placed.X, Placed.Y, Placed.Half, Placed.Length))
        .A("fill", MapColorHex(Placed.Color))
        .Titled("polygon", Lane.Name + "\nHolds until " + std::to_string(Map.LastYear));
  }
  for (const TPlacedStation& Placed : P.Stations) {
    const TMapLane& Lane = Map.Lanes[Placed.Lane];
    const TMapStation& Station = Lane.Stations[Placed.Station];
    // Stations come after lines, tippings and arrows so they sit on top. Their hover text puts the
    // station caption above the description of the station's segment.
    S.Open("circle")
        .A("class", "station")
        .A("data-code", Attr(Station.Code))
        .A("cx", Placed.X)
        .A("cy", Placed.Y)
        .A("r", P.StationRadius)
        .A("fill", "#ffffff")
        .A("stroke", "#262626")
        .A("stroke-width", 2)
        .Titled("circle", Station.Caption + "\n" +
                              SegmentDescription(Map, Lane, Lane.Segments[Station.Segment]));
  }
  // Text goes through Body for escaping. Lane names are bold, matching the bold widths used to
  // place them.
  for (const TPlacedCaption& Placed : P.Captions)
    S.Open("text")
        .A("class", "caption")
        .A("x", Placed.X)
        .A("y", Placed.Baseline)
        .A("font-size", Style.CaptionFontSize)
        .A("fill", "#262626")
        .Text("text", Body(Placed.Text));
  for (const TPlacedLane& Lane : P.Lanes)
    S.Open("text")
        .A("class", "lane")
        .A("x", Lane.NameX)
        .A("y", Lane.NameBaseline)
        .A("font-size", Style.LaneFontSize)
        .A("font-weight", "bold")
        .A("fill", "#1a1a1a")
        .Text("text", Body(Lane.Name));

  S.Open("line")
      .A("x1", P.PlotLeft)
      .A("y1", P.AxisY)
      .A("x2", P.PlotRight)
      .A("y2", P.AxisY)
      .A("stroke", "#595959")
      .A("stroke-width", 1)
      .End();
  for (const TPlacedTick& Tick : P.Ticks) {
    S.Open("line")
        .A("x1", Tick.X)
        .A("y1", P.AxisY)
        .A("x2", Tick.X)
        .A("y2", P.AxisY + 5)
        .A("stroke", "#595959")
        .A("stroke-width", 1)
        .End();
    // Year labels are centred on their tick by text-anchor, where the Qt painter instead subtracts
    // half the measured width.
    S.Open("text")
        .A("class", "year")
        .A("x", Tick.X)
        .A("y", P.TickLabelBaseline)
        .A("font-size", Style.AxisFontSize)
        .A("text-anchor", "middle")
        .A("fill", "#404040")
        .Text("text", std::to_string(Tick.Year));
  }
  // Each legend item draws one symbol: a station circle, a holds arrow, a 12-pixel range square,
  // or, for any other kind, a 4 by 18 bar, all centred on Item.X and Item.Y. The arrow's base at X
  // − 4 and length 9.6 put its tip at X + 5.6.
  for (const TPlacedLegendItem& Item : P.Legend) {
    if (Item.Kind == TPlacedLegendItem::TKind::Station)
      S.Open("circle")
          .A("cx", Item.X)
          .A("cy", Item.Y)
          .A("r", P.StationRadius)
          .A("fill", "#ffffff")
          .A("stroke", "#262626")
          .A("stroke-width", 2)
          .End();
    else if (Item.Kind == TPlacedLegendItem::TKind::Holds)
      S.Open("polygon")
          .A("points", HoldsArrowPoints(Item.X - 4, Item.Y, 6, 9.6))
          .A("fill", MapColorHex(Item.Color))
          .End();
    else if (Item.Kind == TPlacedLegendItem::TKind::Range)
      S.Open("rect")
          .A("x", Item.X - 6)
          .A("y", Item.Y - 6)
          .A("width", 12)
          .A("height", 12)
          .A("fill", MapColorHex(Item.Color))
          .End();
    else
      S.Open("rect")
          .A("x", Item.X - 2)
          .A("y", Item.Y - 9)
          .A("width", 4)
          .A("height", 18)
          .A("fill", MapColorHex(Item.Color))
          .End();
    S.Open("text")
        .A("class", "legend")
        .A("x", Item.TextX)
        .A("y", Item.Baseline)
        .A("font-size", Style.LegendFontSize)
        .A("fill", "#404040")
        .Text("text", Body(Item.Label));
  }
  S.Out += "</svg>\n";
  return S.Out;
}

std::string PathwaysMapSvg(const TPathwaysMap& Map) {
  const TMapStyle Style;
  // Files get the default style and table-estimated widths, so the picture does not depend on
  // which fonts are installed.
  return WritePathwaysMapSvg(Map, PlacePathwaysMap(Map, Style, EstimatedTextWidths(Style)));
}

bool SavePathwaysMapSvg(const TPathwaysMap& Map, const std::string& FileName, TFileError& Error) {
  // Returns WriteFileSafely's result, leaving the reason in Error on failure.
  return WriteFileSafely(FileName, PathwaysMapSvg(Map), Error);
}
