#pragma once

// Steps that several renderers share. Internal to the chart renderers.

#include <string>
#include <utility>

#include "charts/figure/figure.h"

namespace plotDB::detail {

using namespace metaweave::charts;

/// A new figure of that size and resolution in the named style.
Figure start_figure(const std::string& style, std::pair<double, double> inches, int dpi,
                    bool transparent);

/// Refuses, before any drawing, an image that could not be written.
void check_before_drawing(bool save, std::pair<double, double> inches, int dpi);

/// Writes the figure when asked to.
void finish(const Figure& fig, bool save, const std::string& path);

/// Ticks by the nice-numbers rule over the axis' range, labelled, for an axis of that length.
void auto_ticks(Axis& axis, double axis_length_pt, bool integers_only = false);

/// Fits the area to its texts, ticks the value (y) axis for the height that leaves, and fits
/// again for the tick labels: the last layout step of a chart with one value axis.
void fit_with_value_ticks(Figure& fig, Axes& ax);

/// Ticks at the given whole numbers, labelled with them.
void whole_number_ticks(Axis& axis, long long from, long long to);

/// Length of an area's axes in points.
double area_width_pt(const Figure& fig, const Axes& ax);
double area_height_pt(const Figure& fig, const Axes& ax);

HAlign parse_ha(const std::string& name);
VAlign parse_va(const std::string& name);

}  // namespace plotDB::detail
