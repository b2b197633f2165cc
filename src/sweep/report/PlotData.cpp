// The plots' data from the rows the store gives: parameters and metrics are looked up in
// their tables, requests are checked here, and means and bands are gathered here.
#include "sweep/report/PlotData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>

#include "sweep/report/StudentT.h"

namespace quillmere {

namespace {

std::string listOf(const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
  return list;
}

template <typename Rows>
std::string namesOf(const Rows& rows) {
  std::vector<std::string> names;
  for (const auto& row : rows) names.emplace_back(row.name);
  return listOf(names);
}

const Parameter& knownParameter(const std::string& option, const std::string& name) {
  if (const Parameter* parameter = findParameter(name)) return *parameter;
  throw PlotRequestError(option + ": unknown parameter '" + name + "' (one of " +
                         namesOf(kParameters) + ")");
}

const RunMetric& knownMetric(const std::string& name) {
  if (const RunMetric* metric = findMetric(name)) return *metric;
  throw PlotRequestError("--metric: unknown metric '" + name + "' (one of " + namesOf(kRunMetrics) +
                         ")");
}

// A metric the plots always read.
const RunMetric& metricNamed(std::string_view name) {
  if (const RunMetric* metric = findMetric(name)) return *metric;
  throw std::logic_error("no metric " + std::string(name));
}

// A parameter's value as written on the command line: reals without trailing zeros.
std::string valueText(const Cell& cell) {
  if (const auto* real = std::get_if<double>(&cell)) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", *real);
    return buffer;
  }
  if (const auto* integer = std::get_if<std::int64_t>(&cell)) return std::to_string(*integer);
  if (const auto* text = std::get_if<std::string>(&cell)) return *text;
  return "";
}

bool contains(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Mean and spread of one share at one generation, gathered run by run.
struct Accumulator {
  int n = 0;
  double mean = 0;
  double m2 = 0;  // sum of squared deviations

  void add(double value) {
    ++n;
    const double delta = value - mean;
    mean += delta / n;
    m2 += delta * (value - mean);
  }
  // Half the width of the 95 % confidence interval of the mean.
  double halfWidth() const {
    if (n < 2) return 0;
    return studentT975(n - 1) * std::sqrt(m2 / (n - 1) / n);
  }
};

struct GenerationAccumulators {
  Accumulator grabber;
  Accumulator sharer;
  Accumulator punisher;
};

void appendBand(SeriesBand& band, const Accumulator& a) {
  band.mean.push_back(a.mean);
  band.low.push_back(a.mean - a.halfWidth());
  band.high.push_back(a.mean + a.halfWidth());
}

}  // namespace

// The points a request's --where keeps.
struct SweepDatabase::Selection {
  PlotQuery::Selection kept;
  std::set<std::string_view> fixed;  // names of the parameters in --where
  std::string described;             // "name=value name=value"
};

SweepDatabase::SweepDatabase(const std::string& path) : query_(path), swept_(query_.swept()) {}

SweepDatabase::Selection SweepDatabase::select(const PlotRequest& request) const {
  Selection selection;
  std::string& described = selection.described;
  for (const auto& [name, value] : request.where) {
    const Parameter& parameter = knownParameter("--where", name);
    ParameterValue bound = value;
    if (parameter.kind != ParameterKind::Game) {
      std::size_t used = 0;
      try {
        bound = std::stod(value, &used);
      } catch (const std::exception&) {
      }
      if (used == 0 || used != value.size()) {
        throw PlotRequestError("--where: " + name + "='" + value + "' is not a number");
      }
    }
    selection.kept.emplace_back(&parameter, bound);
    selection.fixed.insert(parameter.name);
    described += (described.empty() ? "" : " ") + name + '=' + value;
  }
  if (query_.doneRuns(selection.kept) == 0) {
    throw PlotRequestError(described.empty() ? "the sweep has no finished runs"
                                             : "--where " + described + " selects no runs");
  }
  return selection;
}

HeatmapData SweepDatabase::heatmap(const PlotRequest& request) const {
  std::array<const Parameter*, 2> axes{};
  for (auto [axis, option, name] :
       {std::tuple{&axes[0], "--x", request.x}, std::tuple{&axes[1], "--y", request.y}}) {
    *axis = &knownParameter(option, name);
    if (!contains(swept_, (*axis)->name)) {
      throw PlotRequestError(std::string(option) + ": '" + name +
                             "' is not swept (swept: " + listOf(swept_) + ")");
    }
  }
  const Parameter& x = *axes[0];
  const Parameter& y = *axes[1];
  if (&x == &y) throw PlotRequestError("--y: the same parameter as --x");
  const RunMetric& metric = knownMetric(request.metric);
  const Selection selection = select(request);

  // Every other swept parameter must hold one value, or a cell would mix points.
  for (const std::string& name : swept_) {
    const Parameter& parameter = knownParameter("the sweep's swept list", name);
    if (&parameter == &x || &parameter == &y || selection.fixed.count(parameter.name)) continue;
    const std::size_t values = query_.values(parameter, selection.kept).size();
    if (values > 1) {
      throw PlotRequestError("heatmap: '" + name + "' takes " + std::to_string(values) +
                             " values among the selected points; choose one with --where " + name +
                             "=VALUE");
    }
  }

  HeatmapData data{request.x, request.y, request.metric, {}, {}, {}, selection.described};
  std::map<std::string, int> xIndex;
  std::map<std::string, int> yIndex;
  for (auto [parameter, values, index] :
       {std::tuple{&x, &data.xValues, &xIndex}, std::tuple{&y, &data.yValues, &yIndex}}) {
    for (const Cell& value : query_.values(*parameter, selection.kept)) {
      (*index)[valueText(value)] = static_cast<int>(values->size());
      values->push_back(valueText(value));
    }
  }
  data.cells.resize(data.xValues.size() * data.yValues.size());
  for (const PlotQuery::PointMean& point : query_.means(x, y, metric, selection.kept)) {
    HeatmapCell& cell =
        data.cells[static_cast<std::size_t>(yIndex.at(valueText(point.y))) * data.xValues.size() +
                   static_cast<std::size_t>(xIndex.at(valueText(point.x)))];
    cell.missing = static_cast<int>(point.missing);
    // Finite values can still sum past the largest double.
    if (point.runs == 0 || !std::isfinite(point.mean)) {
      cell.missing += static_cast<int>(point.runs);
      continue;
    }
    cell.replicates = static_cast<int>(point.runs);
    cell.mean = point.mean;
  }
  return data;
}

SeriesData SweepDatabase::series(const PlotRequest& request) const {
  const Selection selection = select(request);

  // The panels: the selected points with finished runs, titled by what varies among them.
  std::vector<const Parameter*> sweptParameters;
  for (const std::string& name : swept_) {
    sweptParameters.push_back(&knownParameter("the sweep's swept list", name));
  }
  const std::vector<PlotQuery::PointValues> points =
      query_.pointsWithDoneRuns(sweptParameters, selection.kept);
  if (static_cast<int>(points.size()) > kMaxSeriesPanels) {
    std::vector<std::string> open;
    for (const std::string& name : swept_) {
      if (!selection.fixed.count(name)) open.push_back(name);
    }
    throw PlotRequestError(
        "series: " + std::to_string(points.size()) + " points selected, but at most " +
        std::to_string(kMaxSeriesPanels) +
        " panels are readable; choose fewer with --where (swept: " + listOf(open) + ")");
  }
  std::vector<std::vector<std::string>> values;
  for (const PlotQuery::PointValues& point : points) {
    std::vector<std::string>& texts = values.emplace_back();
    for (const Cell& value : point.values) texts.push_back(valueText(value));
  }

  SeriesData data;
  data.selection = selection.described;
  std::map<std::int64_t, std::size_t> panelOf;
  for (std::size_t i = 0; i < points.size(); ++i) {
    std::string title;
    for (std::size_t k = 0; k < swept_.size(); ++k) {
      bool varies = false;
      for (const auto& other : values) varies = varies || other[k] != values[i][k];
      if (!varies) continue;
      title += (title.empty() ? "" : ", ") + swept_[k] + '=' + values[i][k];
    }
    data.panels.push_back({title.empty() ? "all selected runs" : title, 0, {}, {}, {}, {}});
    panelOf[points[i].point] = i;
  }

  // Rows come in key order, run by run; each panel gathers its runs per generation.
  std::vector<std::map<int, GenerationAccumulators>> gathered(data.panels.size());
  std::vector<std::set<std::int64_t>> runsOf(data.panels.size());
  query_.readSeries(selection.kept, [&](const PlotQuery::SeriesShares& row) {
    const std::size_t panel = panelOf.at(row.point);
    runsOf[panel].insert(row.run);
    GenerationAccumulators& at = gathered[panel][row.generation];
    at.grabber.add(row.grabber);
    at.sharer.add(row.sharer);
    at.punisher.add(row.punisher);
  });
  for (std::size_t i = 0; i < data.panels.size(); ++i) {
    SeriesPanel& panel = data.panels[i];
    panel.replicates = static_cast<int>(runsOf[i].size());
    for (const auto& [generation, at] : gathered[i]) {
      panel.generations.push_back(generation);
      appendBand(panel.grabber, at.grabber);
      appendBand(panel.sharer, at.sharer);
      appendBand(panel.punisher, at.punisher);
    }
  }
  return data;
}

SimplexData SweepDatabase::simplex(const PlotRequest& request) const {
  const Selection selection = select(request);
  const std::array<const RunMetric*, 3> shares =
      request.windowMean
          ? std::array{&metricNamed("grabber_share_mean"), &metricNamed("sharer_share_mean"),
                       &metricNamed("punisher_share_mean")}
          : std::array{&metricNamed("grabber_final"), &metricNamed("sharer_final"),
                       &metricNamed("punisher_final")};
  SimplexData data;
  data.windowMean = request.windowMean;
  data.selection = selection.described;
  for (const auto& [grabber, sharer, punisher] : query_.metricsOfDoneRuns(shares, selection.kept)) {
    if (!grabber || !sharer || !punisher || !std::isfinite(*grabber + *sharer + *punisher)) {
      continue;
    }
    data.positions.push_back({*grabber, *sharer, *punisher});
  }
  return data;
}

}  // namespace quillmere
