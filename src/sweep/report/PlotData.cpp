// The plots' data from the rows the store gives: parameters and metrics are looked up in
// their tables, requests are checked here, and means, intervals, quantiles and runs are
// gathered here.
#include "sweep/report/PlotData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>

#include "analysis/Intervals.h"
#include "analysis/MetricStatistics.h"
#include "analysis/RunningMoments.h"
#include "analysis/SampleSummary.h"
#include "analysis/StudentT.h"
#include "sweep/plan/SweepFile.h"
#include "sweep/report/CellText.h"
#include "sweep/report/PlotValues.h"
#include "sweep/report/SeriesBands.h"
#include "sweep/report/WhereCondition.h"
#include "sweep/store/StoreError.h"

namespace quillmere {

namespace {

// A metric's value that the plots show: neither NULL nor infinite, as a value the checks
// accept can make it.
bool finite(const MetricValue& value) { return value && std::isfinite(*value); }

std::string listOf(const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
  return list;
}

// Works for any table whose rows have a name that can build a string, so the error texts list what
// the table really holds.
template <typename Rows>
std::string namesOf(const Rows& rows) {
  std::vector<std::string> names;
  for (const auto& row : rows) names.emplace_back(row.name);
  return listOf(names);
}

// Returns a reference to the object findParameter points at, not a copy. The plots compare
// parameters by address, so the same name must lead to the same object.
const Parameter& knownParameter(const std::string& option, const std::string& name) {
  if (const Parameter* parameter = findParameter(name)) return *parameter;
  throw RequestError(option + ": unknown parameter '" + name + "' (one of " + namesOf(kParameters) +
                     ")");
}

const RunMetric& knownMetric(const std::string& name) {
  if (const RunMetric* metric = findMetric(name)) return *metric;
  throw RequestError("--metric: " + unknownMetric(name));
}

// A metric the plots always read.
const RunMetric& metricNamed(std::string_view name) {
  if (const RunMetric* metric = findMetric(name)) return *metric;
  throw std::logic_error("no metric " + std::string(name));
}

std::string wordsFor(const RunMetric& metric) { return metricWords(metric); }

std::string wordsFor(const Parameter& parameter) { return std::string(parameterWords(parameter)); }

bool contains(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The default scale of a metric: shares and proportions on [0, 1].
std::optional<ValueRange> defaultRange(const RunMetric& metric) {
  // The bounds are compared exactly, so only a metric declared with the share bounds themselves
  // gets the fixed scale. For the others the range is left unset.
  if (metric.bounds.low == kShareBounds.low && metric.bounds.high == kShareBounds.high) {
    return ValueRange{0, 1};
  }
  return std::nullopt;
}

}  // namespace

// The points a request's --where keeps.
struct SweepDatabase::Selection {
  // Handed to the store's queries as it is, so that points, values and metrics are all read under
  // the same conditions.
  PlotQuery::Selection kept;
  // The views refer to the names in the parameter objects and own nothing, so those names must
  // outlive the selection.
  std::set<std::string_view> fixed;  // names of the parameters in --where with one value
  std::string described;             // "name=value name=value,value"
};

// The swept list is read through query_, so query_ has to be declared before swept_ in the class:
// members are initialised in order of declaration.
SweepDatabase::SweepDatabase(const std::string& path)
    : path_(path), query_(path), swept_(query_.swept()) {}

// Checks the conditions one by one against the values in the store, then checks that together they
// leave finished runs. Conditions a=1,2 and b=3 are described as "a=1,2 b=3", and only b goes into
// the fixed names.
SweepDatabase::Selection SweepDatabase::select(const PlotRequest& request) const {
  Selection selection;
  std::string& described = selection.described;
  const std::vector<WhereCondition> conditions = readWhere(request.where);
  for (std::size_t c = 0; c < conditions.size(); ++c) {
    const WhereCondition& condition = conditions[c];
    // The values are looked up without the earlier conditions. A value the sweep does not have is
    // therefore reported by itself, with the list of those present, while values that exist but do
    // not occur together are caught by the run count below.
    const std::vector<Cell> present = query_.values(*condition.parameter, {});
    for (std::size_t v = 0; v < condition.values.size(); ++v) {
      if (std::ranges::none_of(
              present, [&](const Cell& cell) { return matches(cell, condition.values[v]); })) {
        std::string list;
        for (const Cell& cell : present) list += (list.empty() ? "" : ", ") + cellText(cell);
        throw absentValue(*condition.parameter, condition.texts[v], list);
      }
    }
    if (condition.values.size() == 1) selection.fixed.insert(condition.parameter->name);
    selection.kept.emplace_back(condition.parameter, condition.values);
    if (!described.empty()) described += ' ';
    described.append(condition.parameter->column).append("=");
    for (std::size_t v = 0; v < condition.texts.size(); ++v) {
      if (v > 0) described += ',';
      described += condition.texts[v];
    }
  }
  // The description is empty only when no condition was given, so it also decides which of the two
  // messages fits.
  if (query_.doneRuns(selection.kept) == 0) {
    throw RequestError(described.empty() ? "the sweep has no finished runs"
                                         : "--where " + described + " selects no runs");
  }
  return selection;
}

// Two failures are kept apart: a name that is no parameter at all, and a parameter that this sweep
// does not vary. The second message lists the names that would be accepted.
const Parameter& SweepDatabase::sweptParameter(const std::string& option,
                                               const std::string& name) const {
  const Parameter& parameter = knownParameter(option, name);
  if (!contains(swept_, parameter.name)) {
    throw RequestError(option + ": '" + name + "' is not swept (swept: " + listOf(swept_) + ")");
  }
  return parameter;
}

// Guards against mixing runs of different settings in one mark of the plot: a swept parameter that
// is not shown must have a single value among the selected points. The list of shown parameters
// may hold null for an option left out; null equals no parameter's address.
void SweepDatabase::requireOneValue(const Selection& selection,
                                    const std::vector<const Parameter*>& shown,
                                    const std::string& plot, const std::string& ways) const {
  for (const std::string& name : swept_) {
    const Parameter& parameter = knownParameter("the sweep's swept list", name);
    if (std::find(shown.begin(), shown.end(), &parameter) != shown.end() ||
        selection.fixed.count(parameter.name)) {
      continue;
    }
    // Counted within the selection, so a parameter that other conditions already narrow to one
    // value passes without a --where of its own. One given two values in --where is not among the
    // fixed names and is counted here too.
    const std::size_t values = query_.values(parameter, selection.kept).size();
    if (values > 1) {
      throw RequestError(plot + ": '" + name + "' takes " + std::to_string(values) +
                         " values among the selected points; choose one with --where " + name +
                         "=VALUE" + ways + " " + name);
    }
  }
}

std::vector<Cell> SweepDatabase::shownValues(const Parameter& parameter, const Selection& selection,
                                             const std::string& option, std::size_t most,
                                             const std::string& limit) const {
  std::vector<Cell> values = query_.values(parameter, selection.kept);
  // The limit applies to the values left after --where, so narrowing the selection is the way to
  // get below it. Too many values raise an error; none are dropped silently.
  if (values.size() > most) {
    throw RequestError(option + ": '" + std::string(parameter.name) + "' takes " +
                       std::to_string(values.size()) + " values, but at most " +
                       std::to_string(most) + ' ' + limit + "; choose some with --where " +
                       std::string(parameter.name) + "=V1,V2,...");
  }
  return values;
}

// The names are checked before the store is asked for points. The grid is then laid out from the
// selected values, the points are mapped to their cells, and the runs are gathered through that
// map.
HeatmapData SweepDatabase::heatmap(const PlotRequest& request) const {
  const Parameter& x = sweptParameter("--x", request.x);
  const Parameter& y = sweptParameter("--y", request.y);
  if (&x == &y) throw RequestError("--y: the same parameter as --x");
  const Parameter* facet =
      request.facet.empty() ? nullptr : &sweptParameter("--facet", request.facet);
  // An absent facet is null and cannot equal the address of an axis, so no separate test is
  // needed.
  if (facet == &x || facet == &y) throw RequestError("--facet: the same parameter as an axis");
  const RunMetric& metric = knownMetric(request.metric);
  const Selection selection = select(request);
  requireOneValue(selection, {&x, &y, facet}, "heatmap", " or draw a panel each with --facet");

  HeatmapData data;
  data.xTitle = wordsFor(x);
  data.yTitle = wordsFor(y);
  data.meaning = wordsFor(metric);
  data.centreName = std::string(centreName(metric.kind));
  data.range = request.range ? request.range : defaultRange(metric);
  data.selection = selection.described;
  const std::vector<Cell> xValues = query_.values(x, selection.kept);
  const std::vector<Cell> yValues = query_.values(y, selection.kept);
  // Without a facet a single empty cell stands in, so the loop that builds the panels makes
  // exactly one, with an empty title.
  const std::vector<Cell> facetValues =
      facet ? shownValues(*facet, selection, "--facet", kMaxPanels, "panels are laid out")
            : std::vector<Cell>{Cell{}};
  data.xValues = textsOf(xValues);
  data.yValues = textsOf(yValues);
  data.xEven = evenlySpaced(xValues);
  data.yEven = evenlySpaced(yValues);
  // All panels and their cells are created before any point is placed. The maps below keep
  // pointers into these vectors, so neither may grow or be moved while those pointers are in use.
  for (const Cell& value : facetValues) {
    data.panels.push_back({facet ? panelTitle(*facet, value) : "",
                           std::vector<HeatmapCell>(xValues.size() * yValues.size())});
  }

  // Values are matched by their text rather than as cells, so the lookups must use valueText, the
  // counterpart of indexOf.
  const std::map<std::string, std::size_t> xIndex = indexOf(xValues);
  const std::map<std::string, std::size_t> yIndex = indexOf(yValues);
  const std::map<std::string, std::size_t> facetIndex = indexOf(facetValues);
  // The order here fixes what the positions in a point's values mean: 0 is x, 1 is y and 2 is the
  // facet, present only if one was asked for.
  std::vector<const Parameter*> read{&x, &y};
  if (facet) read.push_back(facet);
  std::map<std::int64_t, HeatmapCell*> cellOf;
  for (const PlotQuery::PointValues& point : query_.pointsWithDoneRuns(read, selection.kept)) {
    HeatmapPanel& panel = data.panels[facet ? facetIndex.at(valueText(point.values[2])) : 0];
    // Cells are stored row by row, one row for each y value. With 4 x values, the cell at y index
    // 2 and x index 1 is number 2 * 4 + 1 = 9.
    cellOf[point.point] = &panel.cells[yIndex.at(valueText(point.values[1])) * xValues.size() +
                                       xIndex.at(valueText(point.values[0]))];
  }
  std::map<HeatmapCell*, std::vector<MetricValue>> values;
  for (const PlotQuery::RunMetrics& run : query_.metricsOfDoneRuns({&metric}, selection.kept)) {
    // The lookup throws if a run's point has no cell; both queries therefore have to use the same
    // selection, and the points must include those with finished runs.
    values[cellOf.at(run.point)].push_back(run.values[0]);
  }
  for (const auto& [cell, runs] : values) {
    // There may be no estimate to show. The cell then has 0 runs, and its whole number of gathered
    // runs becomes missing. With 10 runs of which the estimate uses 8, runs is 8 and missing is 2.
    const std::optional<ShownEstimate> shown =
        shownEstimate(metric.kind, metricStatistics(metric.kind, metric.bounds, runs));
    cell->runs = shown ? static_cast<int>(shown->runs) : 0;
    cell->centre = shown ? shown->centre : 0;
    cell->missing = static_cast<int>(runs.size()) - cell->runs;
  }
  return data;
}

LineData SweepDatabase::line(const PlotRequest& request) const {
  const Parameter& x = sweptParameter("--x", request.x);
  // The x values become positions on a numeric axis through valueNumber, which a parameter of this
  // kind cannot supply.
  if (x.kind == ParameterKind::Game) {
    throw RequestError("--x: '" + request.x + "' is not a number; show it with --color or --facet");
  }
  const Parameter* colour =
      request.colour.empty() ? nullptr : &sweptParameter("--color", request.colour);
  const Parameter* facet =
      request.facet.empty() ? nullptr : &sweptParameter("--facet", request.facet);
  if (colour == &x || facet == &x) {
    throw RequestError(std::string(colour == &x ? "--color" : "--facet") +
                       ": the same parameter as --x");
  }
  // The test for null comes first because two options left out are both null and would compare as
  // the same parameter.
  if (colour && colour == facet) throw RequestError("--facet: the same parameter as --color");
  if (request.runs && request.above) {
    throw RequestError("--runs: with --above every run counts as 0 or 1; leave one out");
  }
  const RunMetric& metric = knownMetric(request.metric);
  const Selection selection = select(request);
  requireOneValue(selection, {&x, colour, facet}, "line", " or show it with --color or --facet");

  const std::vector<Cell> colourValues =
      colour ? shownValues(*colour, selection, "--color", kMaxColours, "colours can be told apart")
             : std::vector<Cell>{Cell{}};
  const std::vector<Cell> facetValues =
      facet ? shownValues(*facet, selection, "--facet", kMaxPanels, "panels are laid out")
            : std::vector<Cell>{Cell{}};
  LineData data;
  data.xTitle = wordsFor(x);
  // The threshold is written through valueText, the same form as the other values, and appears
  // only here; the axis title stays short.
  data.quantity = request.above ? "proportion of runs with " + wordsFor(metric) + " > " +
                                      valueText(Cell{*request.above})
                                : wordsFor(metric);
  data.yTitle = request.above ? "proportion of runs" : wordsFor(metric);
  if (colour) {
    data.colourName = wordsFor(*colour);
    data.colourValues = textsOf(colourValues);
    // Values of the Game kind are names without a natural order, while those of the other kinds
    // can be ranked.
    data.colourOrdered = colour->kind != ParameterKind::Game;
  }
  // The requested range wins. Otherwise a threshold gives [0, 1], whatever the metric's own bounds
  // are, since the plot then shows a share. Only without both does the metric decide.
  data.range = request.range   ? request.range
               : request.above ? std::optional<ValueRange>({0, 1})
                               : defaultRange(metric);
  data.runs = request.runs;
  data.selection = selection.described;

  // Each run's value under its panel, its colour and its x.
  const std::map<std::string, std::size_t> colourIndex = indexOf(colourValues);
  const std::map<std::string, std::size_t> facetIndex = indexOf(facetValues);
  struct Place {
    std::size_t panel, colour;
    double x;
  };
  // Without a colour or a facet x is read in its place, so that the values keep their places.
  std::vector<const Parameter*> read{&x, colour ? colour : &x, facet ? facet : &x};
  std::map<std::int64_t, Place> placeOf;
  // This reads all selected points, not only those with finished runs as the heatmap does, because
  // the empty ones are needed for the gaps.
  for (const PlotQuery::PointValues& point : query_.points(read, selection.kept)) {
    placeOf[point.point] = {facet ? facetIndex.at(valueText(point.values[2])) : 0,
                            colour ? colourIndex.at(valueText(point.values[1])) : 0,
                            valueNumber(point.values[0])};
  }
  // With --above each run counts as 0 or 1: a share of runs.
  const MetricKind kind = request.above ? MetricKind::Indicator : metric.kind;
  // The order of the key matters: it sorts by panel, then colour, then x. The loop that builds the
  // lines relies on this to meet each group in one stretch with x ascending.
  std::map<std::tuple<std::size_t, std::size_t, double>, std::vector<MetricValue>> values;
  // A point without finished runs keeps its place, so that its line breaks there.
  for (const auto& [point, place] : placeOf) values[{place.panel, place.colour, place.x}];
  for (const PlotQuery::RunMetrics& run : query_.metricsOfDoneRuns({&metric}, selection.kept)) {
    const Place& place = placeOf.at(run.point);
    MetricValue value = run.values[0];
    // The comparison is strict: with a threshold of 0.5, 0.7 counts as 1 and 0.5 as 0. NULL and
    // values that are not finite pass through unchanged, so a run without a usable value is not
    // turned into a 0.
    if (request.above && finite(value)) value = *value > *request.above ? 1.0 : 0.0;
    values[{place.panel, place.colour, place.x}].push_back(value);
  }

  for (const Cell& value : facetValues) {
    data.panels.push_back({facet ? panelTitle(*facet, value) : "", {}});
  }
  for (const auto& [key, runs] : values) {
    const auto& [panel, group, at] = key;
    std::vector<LineGroup>& groups = data.panels[panel].groups;
    // A new group starts when the colour differs from the last one in this panel. Comparing with
    // the last group is enough because the keys are sorted; a colour with no points in the panel
    // gets no group.
    if (groups.empty() || groups.back().colour != group) groups.push_back({group, {}});
    // Two kinds of gap are kept apart: x values where no run has finished, and x values where runs
    // finished but give no estimate.
    if (runs.empty()) {
      groups.back().withoutRuns.push_back(at);
      continue;
    }
    const std::optional<ShownEstimate> shown =
        shownEstimate(kind, metricStatistics(kind, metric.bounds, runs));
    if (!shown) {
      groups.back().withoutValue.push_back(at);
      continue;
    }
    LineValue& line = groups.back().values.emplace_back(
        LineValue{at, static_cast<int>(shown->runs), shown->centre, shown->low, shown->high, {}});
    if (request.runs) {
      for (const MetricValue& run : runs) {
        // The single runs are filtered separately, since the estimate does not remove unusable
        // values from the gathered list.
        if (finite(run)) line.values.push_back(*run);
      }
    }
  }
  // Both names follow the kind used for the estimate, which with a threshold is the indicator's
  // and not the metric's own.
  data.centreName = std::string(centreName(kind));
  data.intervalName = std::string(intervalName(kind));
  return data;
}

// Each selected point with finished runs becomes a panel. The series rows are gathered per panel
// and generation, the final states are added where the series stops early, and only then are the
// bands computed.
SeriesData SweepDatabase::series(const PlotRequest& request) const {
  const Selection selection = select(request);

  // The panels: the selected points with finished runs, titled by what varies among them.
  std::vector<const Parameter*> sweptParameters;
  // Built in the order of swept_, so index k means the same parameter in this list, in swept_ and
  // in the values of a point.
  for (const std::string& name : swept_) {
    sweptParameters.push_back(&knownParameter("the sweep's swept list", name));
  }
  const std::vector<PlotQuery::PointValues> points =
      query_.pointsWithDoneRuns(sweptParameters, selection.kept);
  if (static_cast<int>(points.size()) > kMaxPanels) {
    // The message lists only parameters not yet fixed to one value, as these are the ones that can
    // still reduce the number of panels.
    std::vector<std::string> open;
    for (const std::string& name : swept_) {
      if (!selection.fixed.count(name)) open.push_back(name);
    }
    throw RequestError("series: " + std::to_string(points.size()) +
                       " points selected, but at most " + std::to_string(kMaxPanels) +
                       " panels are laid out; choose fewer with --where (swept: " + listOf(open) +
                       ")");
  }
  std::vector<std::vector<std::string>> values;
  for (const PlotQuery::PointValues& point : points) values.push_back(textsOf(point.values));

  SeriesData data;
  data.selection = selection.described;
  data.show = request.show;
  data.generations = query_.generations();
  try {
    // The recording window comes from the sweep file kept in the store, which is parsed again
    // here. A parse failure is passed on as a store error that carries the path.
    const RecordSettings record = parseSweepFile(query_.sweepFile(), path_).record;
    data.window = GenerationRange{record.windowFrom, record.windowTo};
  } catch (const SweepFileError& error) {
    throw StoreError(StoreError::Kind::Refused,
                     path_ + ": its sweep file no longer reads: " + error.what());
  }
  std::map<std::int64_t, std::size_t> panelOf;
  for (std::size_t i = 0; i < points.size(); ++i) {
    std::string title;
    for (std::size_t k = 0; k < swept_.size(); ++k) {
      bool varies = false;
      // A parameter enters the title only if some other panel has a different value. For points
      // a=1, b=2 and a=1, b=3 the titles are "b=2" and "b=3". With a single panel nothing varies
      // and the fallback title is used.
      for (const auto& other : values) varies = varies || other[k] != values[i][k];
      if (!varies) continue;
      title += (title.empty() ? "" : ", ") + std::string(sweptParameters[k]->column) + '=' +
               values[i][k];
    }
    SeriesPanel& panel = data.panels.emplace_back();
    panel.title = title.empty() ? "all selected runs" : title;
    panelOf[points[i].point] = i;
  }

  // Rows come in key order, run by run; each panel gathers its runs per generation.
  const bool keepValues = request.show == SeriesShow::Quantiles;
  const bool keepRuns = request.show == SeriesShow::Runs;
  // The maps are ordered by generation, which gives the last recorded one directly and later
  // yields the generations in ascending order.
  std::vector<std::map<int, GenerationShares>> gathered(data.panels.size());
  std::vector<std::set<std::int64_t>> runsOf(data.panels.size());
  std::map<std::int64_t, std::size_t> runIndex;  // a run's place among its panel's runs
  query_.readSeries(selection.kept, [&](const PlotQuery::SeriesShares& row) {
    const std::size_t panel = panelOf.at(row.point);
    // A run comes back once for each generation recorded, so a set is needed to count it once.
    runsOf[panel].insert(row.run);
    const std::array<double, 3> shares{row.grabber, row.sharer, row.punisher};
    gather(gathered[panel][row.generation], shares, keepValues);
    if (keepRuns)
      appendRunShares(data.panels[panel].runs, runIndex, row.run, row.generation, shares);
  });

  // The state after the last generation, where the series stops short of it.
  const std::int32_t last = data.generations - 1;
  // Settled for all panels before any final state is added. If the test were made inside the loop
  // below, the first run's final state would make the panel look complete and the remaining runs
  // would be left out. With 1000 generations last is 999, so a series ending at 990 gets one more
  // entry.
  std::vector<bool> endsEarly;
  for (const auto& generations : gathered) {
    endsEarly.push_back(!generations.empty() && generations.rbegin()->first < last);
  }
  for (const PlotQuery::RunMetrics& run :
       query_.metricsOfDoneRuns({&metricNamed("grabber_final"), &metricNamed("sharer_final"),
                                 &metricNamed("punisher_final")},
                                selection.kept)) {
    const std::size_t panel = panelOf.at(run.point);
    const auto& v = run.values;
    // A final state is added only for a run that also has series rows, so the last generation
    // describes no runs that the earlier ones lack. All three shares must be present before they
    // are read.
    if (!endsEarly[panel] || !runsOf[panel].count(run.run) || !v[0] || !v[1] || !v[2]) continue;
    const std::array<double, 3> shares{*v[0], *v[1], *v[2]};
    gather(gathered[panel][last], shares, keepValues);
    if (keepRuns) appendRunShares(data.panels[panel].runs, runIndex, run.run, last, shares);
  }
  StudentQuantiles t;
  for (std::size_t i = 0; i < data.panels.size(); ++i) {
    SeriesPanel& panel = data.panels[i];
    panel.replicates = static_cast<int>(runsOf[i].size());
    // The generation and the bands of the three strategies are appended in the same pass, so equal
    // indexes belong together. When single runs are shown only the generations are added here, as
    // the runs were filled while reading.
    for (auto& [generation, at] : gathered[i]) {
      panel.generations.push_back(generation);
      for (std::size_t s = 0; s < 3; ++s) {
        if (request.show == SeriesShow::Mean) appendMeanBand(panel.strategies[s], at[s].moments, t);
        if (request.show == SeriesShow::Quantiles)
          appendQuantiles(panel.strategies[s], at[s].values);
      }
    }
  }
  return data;
}

SimplexData SweepDatabase::simplex(const PlotRequest& request) const {
  const Parameter* colour =
      request.colour.empty() ? nullptr : &sweptParameter("--color", request.colour);
  const Selection selection = select(request);
  // Both lists name the shares in the order grabber, sharer, punisher, which becomes the order of
  // the three coordinates of a position.
  const std::vector<const RunMetric*> shares =
      request.windowMean
          ? std::vector{&metricNamed("grabber_share_mean"), &metricNamed("sharer_share_mean"),
                        &metricNamed("punisher_share_mean")}
          : std::vector{&metricNamed("grabber_final"), &metricNamed("sharer_final"),
                        &metricNamed("punisher_final")};
  SimplexData data;
  data.windowMean = request.windowMean;
  data.selection = selection.described;
  std::map<std::int64_t, std::size_t> colourOf;
  if (colour) {
    const std::vector<Cell> values =
        shownValues(*colour, selection, "--color", kMaxColours, "colours can be told apart");
    const std::map<std::string, std::size_t> index = indexOf(values);
    data.colourName = wordsFor(*colour);
    data.colourValues = textsOf(values);
    data.colourOrdered = colour->kind != ParameterKind::Game;
    // Points are read under the same selection as the runs below, so a run that is kept finds its
    // colour; a point without one would make the lookup throw.
    for (const auto& point : query_.pointsWithDoneRuns({colour}, selection.kept)) {
      colourOf[point.point] = index.at(valueText(point.values[0]));
    }
  }
  for (const PlotQuery::RunMetrics& run : query_.metricsOfDoneRuns(shares, selection.kept)) {
    const auto& v = run.values;
    // A position needs all three shares, so a run lacking one is left out whole. Skipping it
    // before either list grows keeps positions and colours parallel; without a colour parameter
    // the colour list stays empty.
    if (!finite(v[0]) || !finite(v[1]) || !finite(v[2])) continue;
    data.positions.push_back({*v[0], *v[1], *v[2]});
    if (colour) data.colours.push_back(colourOf.at(run.point));
  }
  return data;
}

}  // namespace quillmere
