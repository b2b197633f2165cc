// Reading the plots' data from a sweep database. Column names come only from the fixed
// lists below; values are always bound.
#include "sweep/report/PlotData.h"

#include <sqlite3.h>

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

enum class ValueKind { Text, Number };

struct Parameter {
  const char* name;  // the option name; the column is the same with '_' for '-'
  ValueKind kind;
};

constexpr std::array<Parameter, 17> kParameters{{
    {"game", ValueKind::Text},
    {"competition", ValueKind::Number},
    {"groups", ValueKind::Number},
    {"group-size", ValueKind::Number},
    {"migration", ValueKind::Number},
    {"mutation", ValueKind::Number},
    {"value", ValueKind::Number},
    {"cost", ValueKind::Number},
    {"base-line", ValueKind::Number},
    {"cows", ValueKind::Number},
    {"dead-weight-loss", ValueKind::Number},
    {"ambiguity", ValueKind::Number},
    {"win-constant", ValueKind::Number},
    {"games", ValueKind::Number},
    {"second-order-cost", ValueKind::Number},
    {"conformism", ValueKind::Number},
    {"rounds", ValueKind::Number},
}};

constexpr std::array<const char*, 14> kMetrics{
    "grabber-share-mean",  "grabber-share-sd",  "sharer-share-mean",  "sharer-share-sd",
    "punisher-share-mean", "punisher-share-sd", "payoff-mean",        "payoff-sd",
    "grabber-top-share",   "sharer-top-share",  "punisher-top-share", "grabber-final",
    "sharer-final",        "punisher-final"};

std::string column(const std::string& name) {
  std::string text = name;
  std::replace(text.begin(), text.end(), '-', '_');
  return text;
}

template <std::size_t N>
std::string listOf(const std::array<const char*, N>& names) {
  std::string list;
  for (const char* name : names) list += (list.empty() ? "" : ", ") + std::string(name);
  return list;
}

const Parameter* findParameter(const std::string& name) {
  for (const Parameter& p : kParameters) {
    if (name == p.name) return &p;
  }
  return nullptr;
}

const Parameter& knownParameter(const std::string& option, const std::string& name) {
  if (const Parameter* p = findParameter(name)) return *p;
  std::array<const char*, kParameters.size()> names{};
  for (std::size_t i = 0; i < kParameters.size(); ++i) names[i] = kParameters[i].name;
  throw PlotRequestError(option + ": unknown parameter '" + name + "' (one of " + listOf(names) +
                         ")");
}

std::string joined(const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
  return list;
}

// A prepared statement, finalised when it goes out of scope.
class Statement {
 public:
  Statement(sqlite3* db, const std::string& sql) {
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement_, nullptr) != SQLITE_OK) {
      const std::string message = sqlite3_errmsg(db);
      sqlite3_finalize(statement_);
      throw PlotRequestError("cannot read the sweep database: " + message);
    }
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool step() {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    throw PlotRequestError("cannot read the sweep database: " +
                           std::string(sqlite3_errmsg(sqlite3_db_handle(statement_))));
  }
  int integer(int i) const { return sqlite3_column_int(statement_, i); }
  double real(int i) const { return sqlite3_column_double(statement_, i); }
  bool isNull(int i) const { return sqlite3_column_type(statement_, i) == SQLITE_NULL; }
  // A parameter's value as written on the command line: reals without trailing zeros.
  std::string value(int i) const {
    if (sqlite3_column_type(statement_, i) != SQLITE_FLOAT) return text(i);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", real(i));
    return buffer;
  }
  std::string text(int i) const {
    const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement_, i));
    return value ? value : "";
  }
  sqlite3_stmt* handle() { return statement_; }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

std::vector<std::string> splitNames(const std::string& list) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(',', start), list.size());
    if (end > start) names.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return names;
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

// The points a request's --where selects, and the text of its condition on `p`.
struct SweepDatabase::Selection {
  std::string condition{"1"};  // "1" when nothing is filtered
  std::vector<std::pair<const Parameter*, std::string>> filters;
  std::set<std::string> fixed;  // parameters named in --where
  std::string described;        // "name=value name=value"

  void bind(Statement& statement, int first = 1) const {
    int index = first;
    for (const auto& [parameter, value] : filters) {
      if (parameter->kind == ValueKind::Text) {
        sqlite3_bind_text(statement.handle(), index++, value.c_str(), -1, SQLITE_TRANSIENT);
      } else {
        sqlite3_bind_double(statement.handle(), index++, std::stod(value));
      }
    }
  }
};

SweepDatabase::SweepDatabase(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db_);
    db_ = nullptr;
    throw PlotRequestError("cannot open the sweep database '" + path + "'");
  }
  try {
    Statement sweep(db_, "SELECT format, swept, replicates FROM sweep WHERE id = 1");
    if (!sweep.step() || sweep.text(0).rfind("quillmere-sweep", 0) != 0) throw PlotRequestError("");
    swept_ = splitNames(sweep.text(1));
    replicates_ = sweep.integer(2);
  } catch (const PlotRequestError&) {
    sqlite3_close(db_);
    db_ = nullptr;
    throw PlotRequestError("'" + path + "' is not a Quillmere sweep database");
  }
}

SweepDatabase::~SweepDatabase() { sqlite3_close(db_); }

SweepDatabase::Selection SweepDatabase::select(const PlotRequest& request) const {
  Selection selection;
  std::string& described = selection.described;
  for (const auto& [name, value] : request.where) {
    const Parameter& parameter = knownParameter("--where", name);
    if (parameter.kind == ValueKind::Number) {
      std::size_t used = 0;
      try {
        std::stod(value, &used);
      } catch (const std::exception&) {
      }
      if (used == 0 || used != value.size()) {
        throw PlotRequestError("--where: " + name + "='" + value + "' is not a number");
      }
    }
    selection.condition += " AND p." + column(name) + " = ?";
    selection.filters.emplace_back(&parameter, value);
    selection.fixed.insert(name);
    described += (described.empty() ? "" : " ") + name + '=' + value;
  }
  Statement count(db_,
                  "SELECT COUNT(*) FROM runs r JOIN points p ON p.point = r.point "
                  "WHERE r.status = 'done' AND " +
                      selection.condition);
  selection.bind(count);
  count.step();
  if (count.integer(0) == 0) {
    throw PlotRequestError(described.empty() ? "the sweep has no finished runs"
                                             : "--where " + described + " selects no runs");
  }
  return selection;
}

HeatmapData SweepDatabase::heatmap(const PlotRequest& request) const {
  for (const auto& [option, name] : {std::pair{"--x", request.x}, std::pair{"--y", request.y}}) {
    knownParameter(option, name);
    if (std::find(swept_.begin(), swept_.end(), name) == swept_.end()) {
      throw PlotRequestError(std::string(option) + ": '" + name +
                             "' is not swept (swept: " + joined(swept_) + ")");
    }
  }
  if (request.x == request.y) throw PlotRequestError("--y: the same parameter as --x");
  if (std::find(kMetrics.begin(), kMetrics.end(), request.metric) == kMetrics.end()) {
    throw PlotRequestError("--metric: unknown metric '" + request.metric + "' (one of " +
                           listOf(kMetrics) + ")");
  }
  const Selection selection = select(request);

  // Every other swept parameter must hold one value, or a cell would mix points.
  for (const std::string& name : swept_) {
    if (name == request.x || name == request.y || selection.fixed.count(name)) continue;
    Statement values(db_, "SELECT COUNT(DISTINCT p." + column(name) + ") FROM points p WHERE " +
                              selection.condition);
    selection.bind(values);
    values.step();
    if (values.integer(0) > 1) {
      throw PlotRequestError("heatmap: '" + name + "' takes " + std::to_string(values.integer(0)) +
                             " values among the selected points; choose one with --where " + name +
                             "=VALUE");
    }
  }

  HeatmapData data{request.x, request.y, request.metric, {}, {}, {}, selection.described};
  std::map<std::string, int> xIndex;
  std::map<std::string, int> yIndex;
  for (auto [name, values, index] : {std::tuple{request.x, &data.xValues, &xIndex},
                                     std::tuple{request.y, &data.yValues, &yIndex}}) {
    Statement distinct(db_, "SELECT DISTINCT p." + column(name) + " FROM points p WHERE " +
                                selection.condition + " ORDER BY 1");
    selection.bind(distinct);
    while (distinct.step()) {
      (*index)[distinct.value(0)] = static_cast<int>(values->size());
      values->push_back(distinct.value(0));
    }
  }
  data.cells.resize(data.xValues.size() * data.yValues.size());

  const std::string metric = "r." + column(request.metric);
  Statement cells(db_, "SELECT p." + column(request.x) + ", p." + column(request.y) + ", COUNT(" +
                           metric + "), AVG(" + metric +
                           ") FROM points p JOIN runs r ON r.point = p.point AND r.status = "
                           "'done' WHERE " +
                           selection.condition + " GROUP BY p.point");
  selection.bind(cells);
  while (cells.step()) {
    if (cells.integer(2) == 0) continue;
    HeatmapCell& cell =
        data.cells[static_cast<std::size_t>(yIndex.at(cells.value(1))) * data.xValues.size() +
                   static_cast<std::size_t>(xIndex.at(cells.value(0)))];
    cell.replicates = cells.integer(2);
    cell.mean = cells.real(3);
  }
  return data;
}

SeriesData SweepDatabase::series(const PlotRequest& request) const {
  const Selection selection = select(request);

  // The panels: the selected points with finished runs, titled by what varies among them.
  std::string sweptColumns;
  for (const std::string& name : swept_) {
    sweptColumns += ", p." + column(knownParameter("the sweep's swept list", name).name);
  }
  Statement points(db_, "SELECT p.point" + sweptColumns +
                            " FROM points p WHERE p.point IN (SELECT point FROM runs WHERE "
                            "status = 'done') AND " +
                            selection.condition + " ORDER BY p.point");
  selection.bind(points);
  std::vector<int> pointIds;
  std::vector<std::vector<std::string>> values;
  while (points.step()) {
    pointIds.push_back(points.integer(0));
    values.emplace_back();
    for (std::size_t i = 0; i < swept_.size(); ++i) {
      values.back().push_back(points.value(static_cast<int>(i) + 1));
    }
  }
  if (static_cast<int>(pointIds.size()) > kMaxSeriesPanels) {
    std::vector<std::string> open;
    for (const std::string& name : swept_) {
      if (!selection.fixed.count(name)) open.push_back(name);
    }
    throw PlotRequestError(
        "series: " + std::to_string(pointIds.size()) + " points selected, but at most " +
        std::to_string(kMaxSeriesPanels) +
        " panels are readable; choose fewer with --where (swept: " + joined(open) + ")");
  }

  SeriesData data;
  data.selection = selection.described;
  std::map<int, std::size_t> panelOf;
  for (std::size_t i = 0; i < pointIds.size(); ++i) {
    std::string title;
    for (std::size_t k = 0; k < swept_.size(); ++k) {
      bool varies = false;
      for (const auto& other : values) varies = varies || other[k] != values[i][k];
      if (!varies) continue;
      title += (title.empty() ? "" : ", ") + swept_[k] + '=' + values[i][k];
    }
    data.panels.push_back({title.empty() ? "all selected runs" : title, 0, {}, {}, {}, {}});
    panelOf[pointIds[i]] = i;
  }

  // Rows come in key order, run by run; each panel gathers its runs per generation.
  std::vector<std::map<int, GenerationAccumulators>> gathered(data.panels.size());
  std::vector<std::set<int>> runsOf(data.panels.size());
  Statement rows(db_,
                 "SELECT r.point, s.run, s.generation, s.grabber, s.sharer, s.punisher "
                 "FROM series s JOIN runs r ON r.run = s.run JOIN points p ON p.point = r.point "
                 "WHERE r.status = 'done' AND " +
                     selection.condition + " ORDER BY s.run, s.generation");
  selection.bind(rows);
  while (rows.step()) {
    const std::size_t panel = panelOf.at(rows.integer(0));
    runsOf[panel].insert(rows.integer(1));
    GenerationAccumulators& at = gathered[panel][rows.integer(2)];
    at.grabber.add(rows.real(3));
    at.sharer.add(rows.real(4));
    at.punisher.add(rows.real(5));
  }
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
  const char* columns = request.windowMean
                            ? "r.grabber_share_mean, r.sharer_share_mean, r.punisher_share_mean"
                            : "r.grabber_final, r.sharer_final, r.punisher_final";
  Statement rows(db_, std::string("SELECT ") + columns +
                          " FROM runs r JOIN points p ON p.point = r.point "
                          "WHERE r.status = 'done' AND " +
                          selection.condition + " ORDER BY r.run");
  selection.bind(rows);
  SimplexData data;
  data.windowMean = request.windowMean;
  data.selection = selection.described;
  while (rows.step()) {
    if (rows.isNull(0) || rows.isNull(1) || rows.isNull(2)) continue;
    data.positions.push_back({rows.real(0), rows.real(1), rows.real(2)});
  }
  return data;
}

}  // namespace quillmere
