// The tables of a sweep database: the points' columns come from the parameter table, the
// runs' metric columns from the metric table. Every piece of SQL that names one of those
// columns is built here, each name quoted as an identifier.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

struct Parameter;
struct RunMetric;

// The runs table's columns before the metrics, in their order there; the metrics follow.
enum class RunColumn { Run, Point, Replicate, Seed, Status, Message, Seconds, Host, FirstMetric };

// The column's place in a row that selectRunsSql() reads.
constexpr int columnIndex(RunColumn column) { return static_cast<int>(column); }

// The statements that create the tables, the index and the view runs_with_parameters (every
// run beside its point's parameters, for readers with SQL alone), in order.
std::vector<std::string> sweepSchema();

// A column of the points table as the schema declares it: `"column" TYPE NOT NULL`.
std::string parameterColumnDefinition(const Parameter& parameter);
// A metric's column of the runs table: `"name" REAL`.
std::string metricColumnDefinition(const RunMetric& metric);
// The runs table's columns before the metrics, joined by ", ".
std::string fixedRunColumns();
// What the view runs_with_parameters selects.
std::string runsWithParametersSelect();

// `"name"`, any '"' in it doubled.
std::string quoted(std::string_view identifier);
// `alias."column"`.
std::string qualified(std::string_view alias, std::string_view column);
// The columns of kParameters, or of kRunMetrics, qualified by `alias` and joined by ", ".
std::string parameterColumns(std::string_view alias);
std::string metricColumns(std::string_view alias);

// Inserts a point: its number, then kParameters' values.
std::string insertPointSql();
// Inserts or replaces a run: the RunColumns, then kRunMetrics' values.
std::string insertRunSql();
// Reads runs: the RunColumns, then kRunMetrics' values.
std::string selectRunsSql();
// Reads every run from the view runs_with_parameters in run order: run, point, replicate, the
// point's parameters (the swept ones in the order given, by option name or column, then the
// rest in the order of kParameters), the other RunColumns, the metrics.
std::string selectRunsWithParametersSql(const std::vector<std::string>& swept);

// The sweep table's swept column: option names joined by commas, and split again.
std::string sweptList(const std::vector<std::string>& names);
std::vector<std::string> sweptNames(const std::string& list);

}  // namespace quillmere
