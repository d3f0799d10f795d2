#include "breakdown_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

constexpr double kWidth = 1000;
constexpr double kBarLeft = 230;   // the programs' names go left of it
constexpr double kBarRight = 840;  // each bar's painted time goes right of its end
constexpr double kBarHeight = 24;
constexpr double kBarGap = 8;
constexpr double kTitleHeight = 28;
constexpr double kAxisHeight = 34;
constexpr double kLegendRow = 18;
constexpr double kTickMs = 20;
constexpr double kLabelMinWidth = 30;  // a segment narrower shows its median only when pointed at

// The colour of the `index`th stage: hues spread by the golden angle, so that
// neighbours differ most; light and dark in turn.
std::string ColourOf(size_t index) {
  const double hue = std::fmod(static_cast<double>(index) * 137.508 + 210, 360);
  return "hsl(" + std::to_string(static_cast<int>(hue)) + ",55%," + (index % 2 ? "62%" : "42%") +
         ")";
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string Number(double value, int decimals = 1) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

double Length(const Stage& stage) {
  return std::max(0.0, stage.span.median);
}

double TotalOf(const ProgramBar& bar) {
  double total = 0;
  for (const Stage& stage : bar.stages) total += Length(stage);
  return total;
}

std::string NameOf(const Stage& stage) {
  return stage.from + " \u2192 " + stage.to;
}

// The stages in the order first met: their colours and the legend's rows.
std::vector<std::string> StagesInOrder(const std::vector<BreakdownChart>& charts) {
  std::vector<std::string> names;
  for (const BreakdownChart& chart : charts) {
    for (const ProgramBar& bar : chart.bars) {
      for (const Stage& stage : bar.stages) {
        if (std::find(names.begin(), names.end(), NameOf(stage)) == names.end()) {
          names.push_back(NameOf(stage));
        }
      }
    }
  }
  return names;
}

}  // namespace

std::string BreakdownSvg(const std::vector<BreakdownChart>& charts) {
  const auto stages = StagesInOrder(charts);
  const auto colourOf = [&](const std::string& name) {
    const auto at = std::find(stages.begin(), stages.end(), name);
    return ColourOf(static_cast<size_t>(at - stages.begin()));
  };
  double longest = kTickMs;
  for (const BreakdownChart& chart : charts) {
    for (const ProgramBar& bar : chart.bars) longest = std::max(longest, TotalOf(bar));
  }
  const double scaleEnd = std::ceil(longest / kTickMs) * kTickMs;
  const auto xOf = [&](double ms) { return kBarLeft + (kBarRight - kBarLeft) * ms / scaleEnd; };

  std::ostringstream body;
  double y = 10;
  for (const BreakdownChart& chart : charts) {
    body << "<text x=\"10\" y=\"" << y + 18 << "\" class=\"title\">" << Escaped(chart.title)
         << "</text>\n";
    y += kTitleHeight;
    // The time scale under the chart's bars, with a line up behind them at each tick.
    const double bottom = y + static_cast<double>(chart.bars.size()) * (kBarHeight + kBarGap);
    for (double ms = 0; ms <= scaleEnd + 1e-9; ms += kTickMs) {
      const double x = xOf(ms);
      body << "<line x1=\"" << Number(x, 2) << "\" y1=\"" << y - 4 << "\" x2=\"" << Number(x, 2)
           << "\" y2=\"" << bottom << "\" class=\"grid\"/><text x=\"" << Number(x, 2) << "\" y=\""
           << bottom + 14 << "\" class=\"tick\">" << Number(ms, 0) << "</text>\n";
    }
    for (const ProgramBar& bar : chart.bars) {
      body << "<text x=\"" << kBarLeft - 8 << "\" y=\"" << y + kBarHeight / 2 + 4
           << "\" class=\"program\">" << Escaped(bar.program) << "</text>\n";
      double at = 0;
      bool painted = false;
      double paintedAt = 0;  // where the mark goes: after the stages before it
      for (const Stage& stage : bar.stages) {
        const double x = xOf(at);
        const double width = xOf(at + Length(stage)) - x;
        body << "<g><title>" << Escaped(NameOf(stage)) << ": " << Number(stage.span.median)
             << " ms [" << Number(stage.span.lower) << " \u2013 " << Number(stage.span.upper)
             << "]</title><rect x=\"" << Number(x, 2) << "\" y=\"" << y << "\" width=\""
             << Number(width, 2) << "\" height=\"" << kBarHeight << "\" fill=\""
             << colourOf(NameOf(stage)) << "\"" << (painted ? " fill-opacity=\"0.35\"" : "")
             << "/>";
        if (width >= kLabelMinWidth) {
          body << "<text x=\"" << Number(x + width / 2, 2) << "\" y=\"" << y + kBarHeight / 2 + 4
               << "\" class=\"segment\">" << Number(stage.span.median) << "</text>";
        }
        body << "</g>\n";
        at += Length(stage);
        if (!painted && stage.to == kPaintedPoint) {
          painted = true;
          paintedAt = at;
        }
      }
      if (painted) {
        const double x = xOf(paintedAt);
        body << "<line x1=\"" << Number(x, 2) << "\" y1=\"" << y - 3 << "\" x2=\"" << Number(x, 2)
             << "\" y2=\"" << y + kBarHeight + 3 << "\" class=\"painted\"/>\n";
      }
      body << "<text x=\"" << Number(xOf(at), 2) << "\" dx=\"6\" y=\"" << y + kBarHeight / 2 + 4
           << "\" class=\"total\">painted " << Number(bar.painted) << " ms</text>\n";
      y += kBarHeight + kBarGap;
    }
    body << "<text x=\"" << kBarRight << "\" y=\"" << y + 28
         << "\" class=\"axis\">ms from process creation (medians)</text>\n";
    y += kAxisHeight;
  }
  body << "<text x=\"10\" y=\"" << y + 12 << "\" class=\"title\">Stages</text>\n";
  y += kLegendRow;
  for (const std::string& name : stages) {
    body << "<rect x=\"10\" y=\"" << y << "\" width=\"12\" height=\"12\" fill=\"" << colourOf(name)
         << "\"/><text x=\"28\" y=\"" << y + 10 << "\" class=\"legend\">" << Escaped(name)
         << "</text>\n";
    y += kLegendRow;
  }
  body << "<text x=\"10\" y=\"" << y + 10
       << "\" class=\"legend\">Pale: after the program's pixels showed (the dark mark).</text>\n";
  y += kLegendRow + 6;

  std::ostringstream svg;
  svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << y
      << "\" viewBox=\"0 0 " << kWidth << ' ' << y << "\">\n"
      << "<style>text{font-family:sans-serif;font-size:12px;fill:#222}"
         ".title{font-size:14px;font-weight:bold}.program{text-anchor:end}"
         ".segment{text-anchor:middle;font-size:10px;fill:#000;stroke:#fff;stroke-width:2px;"
         "paint-order:stroke}.tick{text-anchor:middle;"
         "font-size:10px;fill:#555}.axis{text-anchor:end;font-size:11px;fill:#555}"
         ".grid{stroke:#ddd;stroke-width:1}.painted{stroke:#000;stroke-width:2}</style>\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n"
      << body.str() << "</svg>\n";
  return svg.str();
}
