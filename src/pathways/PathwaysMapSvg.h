// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PathwaysMap.h"

#include <string>
#include <string_view>

// The pathways map as an SVG picture that any browser or drawing program opens, and that
// other tools read: segments, stations and tipping marks carry class and data- attributes.

// Text widths without a font at hand, from the widths of a common sans-serif face.
double EstimatedTextWidth(std::string_view Text, double FontSize, bool Bold);
TMapTextWidth EstimatedTextWidths(const TMapStyle& Style);

// The picture of a placement (its texts measured however the caller chose).
std::string WritePathwaysMapSvg(const TPathwaysMap& Map, const TMapPlacement& Placement);
// The picture for files: the report style, texts measured by estimate.
std::string PathwaysMapSvg(const TPathwaysMap& Map);
bool SavePathwaysMapSvg(const TPathwaysMap& Map, const std::string& FileName, TFileError& Error);

// Colours and texts both drawings use.
std::string MapColorHex(TColor Color); // "#rrggbb"
// Alternative, measures, years and capacity at start, one to a line.
std::string SegmentDescription(const TPathwaysMap& Map, const TMapLane& Lane,
                               const TMapSegment& Segment, char DecimalSeparator = '.');
