// The sweep file: top-level settings, [parameters] named after quillmere-cli's options
// (a value is fixed, a list or a range is swept) and [record]. The points are the product of
// the swept lists, the first swept key varying slowest.
#include "sweep/plan/SweepFile.h"

#include <toml++/toml.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "run/ParameterReader.h"
#include "run/ParameterTable.h"
#include "run/ShownValue.h"
#include "sweep/plan/NumberText.h"
#include "sweep/plan/SamplingDesign.h"

namespace quillmere {

namespace {

// Every point is held in memory, and every run in the list of runs to do.
constexpr std::int64_t kMostPoints = 100000;
constexpr std::int64_t kMostReplicates = 1000000;
constexpr std::int64_t kMostRuns = 10000000;
constexpr std::int32_t kMostDecimals = 12;
constexpr std::size_t kMostFileBytes = 4 << 20;
// One parameter's values, as texts a person would type into the box.
struct Values {
  const Parameter* parameter;
  std::string key;
  std::int64_t line = 0;
  std::vector<std::string> texts;
};

class Reader {
 public:
  explicit Reader(std::string name) : name_(std::move(name)) {}

  [[noreturn]] void fail(std::int64_t line, const std::string& key,
                         const std::string& problem) const {
    throw SweepFileError(name_ + ":" + std::to_string(line) + ": " + shownValue(key) + ": " +
                         problem);
  }
  [[noreturn]] void fail(const toml::node& node, const std::string& key,
                         const std::string& problem) const {
    fail(lineOf(node), key, problem);
  }
  static std::int64_t lineOf(const toml::node& node) { return node.source().begin.line; }

  std::int64_t integer(const toml::node& node, const std::string& key, std::int64_t least,
                       std::int64_t most) const {
    const auto value = node.value_exact<std::int64_t>();
    if (!value) fail(node, key, "expected an integer");
    if (*value < least || *value > most) {
      fail(node, key,
           std::to_string(*value) + " is not in " + std::to_string(least) + " to " +
               std::to_string(most));
    }
    return *value;
  }

 private:
  std::string name_;
};

std::string scalarText(const Reader& in, const toml::node& node, const Parameter& parameter,
                       const std::string& key) {
  if (parameter.kind == ParameterKind::Game) {
    const auto text = node.value_exact<std::string>();
    if (!text) in.fail(node, key, "expected a string");
    if (!gameNamed(*text)) {
      in.fail(node, key, quotedValue(*text) + " is not a game: punishment or property");
    }
    return *text;
  }
  if (const auto integer = node.value_exact<std::int64_t>()) return numberText(*integer);
  if (const auto number = node.value_exact<double>()) return numberText(*number);
  in.fail(node, key, "expected a number");
}

// A number's shortest fixed-point text, as digits and the count of them after the point.
struct Decimal {
  std::int64_t digits;
  std::int32_t decimals;
};

Decimal decimalOf(const Reader& in, const toml::node& node, const std::string& key) {
  const auto number = node.value<double>();
  if (!number) in.fail(node, key, "expected a number");
  if (!std::isfinite(*number)) in.fail(node, key, "a range's numbers must be finite");
  char text[400];
  const char* end = std::to_chars(text, text + sizeof text, *number, std::chars_format::fixed).ptr;
  const std::string_view fixed(text, static_cast<std::size_t>(end - text));
  const std::size_t point = fixed.find('.');
  const auto decimals =
      static_cast<std::int32_t>(point == std::string_view::npos ? 0 : fixed.size() - point - 1);
  if (decimals > kMostDecimals || std::fabs(*number) >= 1e15) {
    in.fail(node, key, "a range's numbers need at most 12 decimals and 15 digits");
  }
  return {std::llround(*number * std::pow(10.0, decimals)), decimals};
}

std::string decimalText(std::int64_t digits, std::int32_t decimals) {
  std::string text = std::to_string(digits < 0 ? -digits : digits);
  if (decimals > 0) {
    if (text.size() <= static_cast<std::size_t>(decimals)) {
      text.insert(0, static_cast<std::size_t>(decimals) + 1 - text.size(), '0');
    }
    const std::size_t point = text.size() - static_cast<std::size_t>(decimals);
    text = text.substr(0, point) + '.' + text.substr(point);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  return digits < 0 ? "-" + text : text;
}

std::int64_t scaled(Decimal d, std::int32_t decimals) {
  for (std::int32_t i = d.decimals; i < decimals; ++i) d.digits *= 10;
  return d.digits;
}

// { from, to, step }: decimal steps, the end included when the steps reach it.
std::vector<std::string> rangeTexts(const Reader& in, const toml::table& range,
                                    const Parameter& parameter, const std::string& key) {
  if (parameter.kind == ParameterKind::Game) in.fail(range, key, "a range needs a numeric option");
  for (const auto& [name, node] : range) {
    if (name != "from" && name != "to" && name != "step") {
      in.fail(node, key, "unknown key " + quotedValue(name.str()) + " in a range");
    }
  }
  for (const char* name : {"from", "to", "step"}) {
    if (!range.contains(name)) in.fail(range, key, std::string("a range needs '") + name + "'");
  }
  if (parameter.kind == ParameterKind::Competition) {
    for (const char* name : {"from", "to", "step"}) {
      in.integer(*range.get(name), key, -kMostPoints, kMostPoints);
    }
  }
  const Decimal from = decimalOf(in, *range.get("from"), key);
  const Decimal to = decimalOf(in, *range.get("to"), key);
  const Decimal step = decimalOf(in, *range.get("step"), key);
  const std::int32_t decimals = std::max({from.decimals, to.decimals, step.decimals});
  const std::int64_t first = scaled(from, decimals), last = scaled(to, decimals),
                     stride = scaled(step, decimals);
  if (stride == 0) in.fail(*range.get("step"), key, "the step is zero");
  if ((last - first) / stride < 0)
    in.fail(*range.get("step"), key, "the step leads away from 'to'");
  if ((last - first) / stride >= kMostPoints) in.fail(range, key, "the range has too many values");
  std::vector<std::string> texts;
  for (std::int64_t k = 0; k <= (last - first) / stride; ++k) {
    texts.push_back(decimalText(first + k * stride, decimals));
  }
  return texts;
}

// As the command line's --competition: an integer that indexes the choice's items.
void checkCompetition(const Reader& in, const toml::node& node, const std::string& key,
                      const std::string& text) {
  std::int64_t index = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
  if (error != std::errc() || end != text.data() + text.size()) {
    in.fail(node, key, quotedValue(text) + " is not an integer");
  }
  const auto most = static_cast<std::int64_t>(kCompetitionItems.size()) - 1;
  if (index < 0 || index > most) {
    in.fail(node, key, text + " is not in 0 to " + std::to_string(most));
  }
}

Values parameterValues(const Reader& in, const Parameter& parameter, const std::string& key,
                       const toml::node& node) {
  Values values{&parameter, key, Reader::lineOf(node), {}};
  if (const toml::array* list = node.as_array()) {
    if (list->empty()) in.fail(node, key, "the list is empty");
    for (const toml::node& element : *list) {
      std::string text = scalarText(in, element, parameter, key);
      if (std::find(values.texts.begin(), values.texts.end(), text) != values.texts.end()) {
        in.fail(element, key, quotedValue(text) + " is in the list twice");
      }
      values.texts.push_back(std::move(text));
    }
  } else if (const toml::table* range = node.as_table()) {
    values.texts = rangeTexts(in, *range, parameter, key);
  } else {
    values.texts.push_back(scalarText(in, node, parameter, key));
  }
  if (parameter.kind == ParameterKind::Competition) {
    for (const std::string& text : values.texts) checkCompetition(in, node, key, text);
  }
  return values;
}

RecordSettings readRecord(const Reader& in, const toml::table& record, std::int32_t generations) {
  RecordSettings settings;
  settings.windowFrom = generations / 2;
  settings.windowTo = generations;
  for (const auto& [name, node] : record) {
    const std::string key = "record." + std::string(name.str());
    if (name == "every") {
      settings.every = static_cast<std::int32_t>(in.integer(node, key, 1, generations));
    } else if (name == "groups") {
      if (const auto text = node.value_exact<std::string>()) {
        if (*text == "none") {
          settings.groups = RecordSettings::Groups::None;
        } else if (*text == "end") {
          settings.groups = RecordSettings::Groups::End;
        } else {
          in.fail(node, key,
                  quotedValue(*text) + " is none of \"none\", \"end\" or a number of generations");
        }
      } else {
        settings.groups = RecordSettings::Groups::Every;
        settings.groupsEvery = static_cast<std::int32_t>(in.integer(node, key, 1, generations));
      }
    } else if (name == "window") {
      const toml::array* window = node.as_array();
      if (!window || window->size() != 2) in.fail(node, key, "expected [first, end] generations");
      settings.windowFrom =
          static_cast<std::int32_t>(in.integer(*window->get(0), key, 0, generations - 1));
      settings.windowTo = static_cast<std::int32_t>(
          in.integer(*window->get(1), key, settings.windowFrom + 1, generations));
    } else {
      in.fail(node, key, "unknown key");
    }
  }
  return settings;
}

bool isSampled(const toml::node& node) {
  const toml::table* table = node.as_table();
  return table && (table->contains("min") || table->contains("max"));
}

// { min, max, integer }: uniform on the interval, for a design other than the grid.
SampledParameter sampledParameter(const Reader& in, const Parameter& parameter,
                                  const std::string& key, const toml::table& range) {
  if (parameter.kind == ParameterKind::Game) in.fail(range, key, "a game cannot be sampled");
  for (const auto& [name, node] : range) {
    if (name != "min" && name != "max" && name != "integer") {
      in.fail(node, key, "unknown key " + quotedValue(name.str()) + " in { min, max }");
    }
  }
  SampledParameter sampled{&parameter, key, Reader::lineOf(range), 0.0, 0.0, parameter.isInteger()};
  for (const char* name : {"min", "max"}) {
    const toml::node* bound = range.get(name);
    if (!bound) in.fail(range, key, std::string("a sampled parameter needs '") + name + "'");
    const auto number = bound->value<double>();
    if (!number || !std::isfinite(*number))
      in.fail(*bound, key, std::string("'") + name + "' must be a finite number");
    (name[1] == 'i' ? sampled.min : sampled.max) = *number;
  }
  if (const toml::node* integer = range.get("integer")) {
    const auto flag = integer->value_exact<bool>();
    if (!flag) in.fail(*integer, key, "'integer' must be true or false");
    sampled.integer = *flag || parameter.isInteger();
  }
  if (!(sampled.min < sampled.max)) in.fail(range, key, "'min' must be below 'max'");
  if (!std::isfinite(sampled.max - sampled.min)) {
    in.fail(range, key,
            "the span from 'min' to 'max' is too wide to sample: it is beyond the "
            "largest number");
  }
  if (sampled.integer && std::ceil(sampled.min) > std::floor(sampled.max)) {
    in.fail(range, key, "no whole number lies between 'min' and 'max'");
  }
  return sampled;
}

// The parameters in the order the file gives them; those sampled by the design go to it.
std::vector<Values> readParameters(const Reader& in, const toml::table& parameters,
                                   SamplingDesign& design) {
  std::vector<std::pair<toml::source_position, Values>> found;
  for (const auto& [name, node] : parameters) {
    const std::string key(name.str());
    const Parameter* parameter = findParameter(key);
    if (parameter == &roundsParameter()) {
      in.fail(node, key, "set by the top-level key 'generations'");
    }
    if (!parameter) in.fail(node, key, "not an option that defines a run");
    for (const auto& [position, other] : found) {
      if (other.parameter == parameter)
        in.fail(node, key, "given twice, also as " + quotedValue(other.key));
    }
    for (const SampledParameter& other : design.parameters) {
      if (other.parameter == parameter) {
        in.fail(node, key, "given twice, also as " + quotedValue(other.key));
      }
    }
    const bool grid = design.method == SamplingDesign::Method::Grid;
    if (isSampled(node)) {
      if (grid) in.fail(node, key, "{ min, max } needs a [design] method other than \"grid\"");
      design.parameters.push_back(sampledParameter(in, *parameter, key, *node.as_table()));
      continue;
    }
    if (!grid && (node.is_array() || node.is_table())) {
      in.fail(node, key,
              "with method = \"" + methodName(design.method) +
                  "\", a parameter is one value or { min, max }");
    }
    found.emplace_back(node.source().begin, parameterValues(in, *parameter, key, node));
  }
  std::sort(design.parameters.begin(), design.parameters.end(),
            [](const SampledParameter& a, const SampledParameter& b) { return a.line < b.line; });
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return a.first.line != b.first.line ? a.first.line < b.first.line
                                        : a.first.column < b.first.column;
  });
  std::vector<Values> values;
  for (auto& entry : found) values.push_back(std::move(entry.second));
  return values;
}

void setText(ParameterTexts& texts, const Parameter& parameter, const std::string& text) {
  switch (parameter.kind) {
    case ParameterKind::Game:
      texts.game = *gameNamed(text);
      break;
    case ParameterKind::Competition:
      texts.competitionIndex = std::stoi(text);
      texts[Control::cmbFreqOfGroup] = kCompetitionItems[texts.competitionIndex];
      break;
    default:
      texts[*parameter.box] = text;
  }
}

// Reads the point's texts through the same conversions and checks as a run.
SweepPoint checkedPoint(const Reader& in, const ParameterTexts& texts,
                        const std::vector<Values>& values, std::int64_t parametersLine) {
  const auto read = readRunParameters(texts);
  if (const auto* refusal = std::get_if<ParameterRefusal>(&read)) {
    const Parameter& parameter = parameterOf(refusal->box);
    std::string key(parameter.name);
    std::int64_t line = parametersLine;
    for (const Values& v : values) {
      if (v.parameter == &parameter) {
        line = v.line;
        key = v.key;
      }
    }
    in.fail(line, key, refusal->message);
  }
  return {std::get<RunParameters>(read)};
}

std::int64_t pointCount(const Reader& in, const std::vector<Values>& values) {
  std::int64_t count = 1;
  for (const Values& v : values) {
    count *= static_cast<std::int64_t>(v.texts.size());
    if (count > kMostPoints) in.fail(v.line, v.key, "the sweep has more than 100000 points");
  }
  return count;
}

// The texts of point i of the product, the first key varying slowest.
ParameterTexts pointTexts(const std::vector<Values>& values, std::int64_t i,
                          std::int32_t generations) {
  ParameterTexts texts = ParameterTexts::defaults();
  texts[Control::txtRound] = std::to_string(generations);
  for (auto v = values.rbegin(); v != values.rend(); ++v) {
    const auto n = static_cast<std::int64_t>(v->texts.size());
    setText(texts, *v->parameter, v->texts[static_cast<std::size_t>(i % n)]);
    i /= n;
  }
  return texts;
}

// Two values of a list that read as one (2 and 2.9 in a box of whole numbers, 0 and -0) would
// make every point twice: the same runs again, or one point stored twice under two seeds.
void refuseValuesReadAlike(const Reader& in, const std::vector<Values>& values,
                           std::int32_t generations, std::int64_t parametersLine) {
  const ParameterTexts first = pointTexts(values, 0, generations);
  for (const Values& v : values) {
    std::vector<ParameterValue> read;
    for (std::size_t t = 0; t < v.texts.size(); ++t) {
      ParameterTexts texts = first;
      setText(texts, *v.parameter, v.texts[t]);
      read.push_back(
          v.parameter->valueIn(checkedPoint(in, texts, values, parametersLine).parameters));
      for (std::size_t u = 0; u < t; ++u) {
        if (read[u] == read[t]) {
          in.fail(
              v.line, v.key,
              quotedValue(v.texts[u]) + " and " + quotedValue(v.texts[t]) + " make the same point");
        }
      }
    }
  }
}

std::vector<SweepPoint> expandPoints(const Reader& in, const std::vector<Values>& values,
                                     std::int32_t generations, std::int64_t parametersLine) {
  const std::int64_t count = pointCount(in, values);
  refuseValuesReadAlike(in, values, generations, parametersLine);
  std::vector<SweepPoint> points;
  points.reserve(static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) {
    points.push_back(checkedPoint(in, pointTexts(values, i, generations), values, parametersLine));
  }
  return points;
}

// The fixed values, then the design's values of the row.
std::vector<SweepPoint> designPoints(const Reader& in, const SamplingDesign& design,
                                     const std::vector<Values>& fixed, std::int32_t generations,
                                     std::uint64_t seed, std::int64_t parametersLine) {
  std::vector<Values> named = fixed;
  for (const SampledParameter& sampled : design.parameters) {
    named.push_back({sampled.parameter, sampled.key, sampled.line, {}});
  }
  std::vector<SweepPoint> points;
  for (const std::vector<double>& row : design.values(seed)) {
    ParameterTexts texts = ParameterTexts::defaults();
    texts[Control::txtRound] = std::to_string(generations);
    for (const Values& v : fixed) setText(texts, *v.parameter, v.texts.front());
    for (std::size_t c = 0; c < row.size(); ++c) {
      const SampledParameter& sampled = design.parameters[c];
      setText(texts, *sampled.parameter,
              sampled.integer ? numberText(static_cast<std::int64_t>(row[c])) : numberText(row[c]));
    }
    points.push_back(checkedPoint(in, texts, named, parametersLine));
  }
  return points;
}

SamplingDesign readDesign(const Reader& in, const toml::table& table) {
  SamplingDesign design;
  std::int64_t seedFactorLine = 0, samplesLine = 0, levelsLine = 0;
  for (const auto& [name, node] : table) {
    const std::string key = "design." + std::string(name.str());
    if (name == "method") {
      const auto text = node.value_exact<std::string>();
      if (!text) in.fail(node, key, "expected a string");
      const auto method = methodNamed(*text);
      if (!method)
        in.fail(node, key, quotedValue(*text) + " is none of grid, lhs, sobol or morris");
      design.method = *method;
    } else if (name == "samples") {
      samplesLine = Reader::lineOf(node);
      design.samples = in.integer(node, key, 1, kMostPoints);
    } else if (name == "levels") {
      levelsLine = Reader::lineOf(node);
      design.levels = static_cast<std::int32_t>(in.integer(node, key, 2, 100));
      if (design.levels % 2 != 0) in.fail(node, key, "the number of levels must be even");
    } else if (name == "seed-factor") {
      const auto flag = node.value_exact<bool>();
      if (!flag) in.fail(node, key, "expected true or false");
      seedFactorLine = Reader::lineOf(node);
      design.seedFactor = *flag;
    } else {
      in.fail(node, key, "unknown key");
    }
  }
  if (seedFactorLine > 0 && design.method != SamplingDesign::Method::Sobol &&
      design.method != SamplingDesign::Method::Morris) {
    in.fail(seedFactorLine, "design.seed-factor", "needs method = \"sobol\" or \"morris\"");
  }
  // Keys that the method would leave unread are refused, so that none seems to do something.
  if (samplesLine > 0 && design.method == SamplingDesign::Method::Grid) {
    in.fail(samplesLine, "design.samples",
            "a grid takes no samples: its points are every combination of the values given");
  }
  if (levelsLine > 0 && design.method != SamplingDesign::Method::Morris) {
    in.fail(levelsLine, "design.levels", "only method = \"morris\" has levels");
  }
  if (design.method != SamplingDesign::Method::Grid && design.samples == 0) {
    in.fail(Reader::lineOf(table), "design", "the design needs 'samples'");
  }
  const auto smallest = static_cast<std::int64_t>(smallestSamples(design.method));
  if (design.samples < smallest) {
    in.fail(*table.get("samples"), "design.samples",
            std::to_string(design.samples) + " is too few for a " + methodName(design.method) +
                " design's estimates: give at least " + std::to_string(smallest));
  }
  return design;
}

}  // namespace

SweepPlan parseSweepFile(std::string_view text, const std::string& name) {
  const Reader in(name);
  toml::table file;
  try {
    file = toml::parse(text);
  } catch (const toml::parse_error& error) {
    throw SweepFileError(name + ":" + std::to_string(error.source().begin.line) + ": " +
                         std::string(error.description()));
  }
  SweepPlan plan;
  plan.sweepText = text;
  plan.generations = std::stoi(std::string(roundsParameter().defaultText));
  const toml::table* parameters = nullptr;
  const toml::table* record = nullptr;
  const toml::table* design = nullptr;
  std::int64_t replicatesLine = 1;
  for (const auto& [name, node] : file) {
    const std::string key(name.str());
    if (key == "generations") {
      plan.generations = static_cast<std::int32_t>(in.integer(node, key, 1, 2147483647));
    } else if (key == "replicates") {
      replicatesLine = Reader::lineOf(node);
      plan.replicates = static_cast<std::int32_t>(in.integer(node, key, 1, kMostReplicates));
    } else if (key == "seed") {
      plan.baseSeed = static_cast<std::uint64_t>(
          in.integer(node, key, 0, std::numeric_limits<std::int64_t>::max()));
    } else if (key == "common-random-numbers") {
      const auto flag = node.value_exact<bool>();
      if (!flag) in.fail(node, key, "expected true or false");
      plan.commonRandomNumbers = *flag;
    } else if (key == "parameters" || key == "record" || key == "design") {
      if (!node.is_table()) in.fail(node, key, "expected a table");
      (key == "record" ? record : key == "design" ? design : parameters) = node.as_table();
    } else {
      in.fail(node, key, "unknown key");
    }
  }
  if (record) {
    plan.record = readRecord(in, *record, plan.generations);
  } else {
    plan.record = readRecord(in, toml::table{}, plan.generations);
  }
  if (design) plan.design = readDesign(in, *design);
  const std::vector<Values> values =
      parameters ? readParameters(in, *parameters, plan.design) : std::vector<Values>{};
  const std::int64_t parametersLine = parameters ? Reader::lineOf(*parameters) : 1;
  if (plan.design.method == SamplingDesign::Method::Grid) {
    for (const Values& v : values) {
      const toml::node& node = *parameters->get(v.key);
      if (node.is_array() || node.is_table()) plan.swept.emplace_back(v.parameter->name);
    }
    if (pointCount(in, values) * plan.replicates > kMostRuns) {
      in.fail(replicatesLine, "replicates", "the sweep has more than 10000000 runs");
    }
    plan.points = expandPoints(in, values, plan.generations, parametersLine);
    return plan;
  }
  if (plan.design.parameters.empty()) {
    in.fail(parametersLine, "parameters", "the design samples no parameter: give one { min, max }");
  }
  for (const SampledParameter& sampled : plan.design.parameters) {
    plan.swept.emplace_back(sampled.parameter->name);
  }
  if (plan.design.pointCount() > kMostPoints) {
    in.fail(Reader::lineOf(*design), "design.samples", "the design has more than 100000 points");
  }
  if (plan.design.pointCount() * plan.replicates > kMostRuns) {
    in.fail(replicatesLine, "replicates", "the sweep has more than 10000000 runs");
  }
  plan.points =
      designPoints(in, plan.design, values, plan.generations, plan.baseSeed, parametersLine);
  return plan;
}

SweepPlan withReplicates(const SweepPlan& plan, std::int32_t replicates, std::string_view why) {
  const std::string count = std::to_string(replicates);
  const std::string comment =
      "  # was " + std::to_string(plan.replicates) + "; " + std::string(why);
  const toml::table file = toml::parse(plan.sweepText);
  const toml::node* node = file.get("replicates");
  std::string text = plan.sweepText;
  if (!node) {
    text.insert(0, "replicates = " + count + comment + "\n");
  } else {
    // The value is a plain decimal integer: its line, from its column, up to its end.
    std::size_t at = 0;
    for (std::uint32_t line = 1; line < node->source().begin.line; ++line) {
      at = text.find('\n', at) + 1;
    }
    at += node->source().begin.column - 1;
    const std::size_t end = text.find_first_not_of("+0123456789_", at);
    text.replace(at, end - at, count + comment);
  }
  return parseSweepFile(text, "--max-replicates");
}

// Only a regular file of bounded size is read: a folder, a device or a huge file would
// otherwise read as empty or never end.
SweepPlan readSweepFile(const std::string& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (error) throw SweepFileError(path + ": cannot read the file: " + error.message());
  if (!std::filesystem::is_regular_file(status)) {
    throw SweepFileError(path + ": not a regular file");
  }
  std::ifstream file(path, std::ios::binary);
  std::string text(kMostFileBytes + 1, '\0');
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (file.bad() || !file.is_open()) throw SweepFileError(path + ": cannot read the file");
  text.resize(static_cast<std::size_t>(file.gcount()));
  if (text.size() > kMostFileBytes) {
    throw SweepFileError(path + ": larger than 4 MiB, the most a sweep file may be");
  }
  return parseSweepFile(text, path);
}

}  // namespace quillmere
