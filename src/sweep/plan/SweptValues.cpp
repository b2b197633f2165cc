/*
 * Reads the table of parameters into lists of texts to be swept or fixed, and into intervals for a
 * sampling design to draw from. Each key is looked up as a parameter and refused if unknown or
 * given twice; the form of its value then picks the path: a scalar, a list, a range of steps or a
 * { min, max } table. Values stay texts, because they are later read through the same boxes as a
 * front end's. The design's method must be set before the call, as it decides which forms are
 * allowed. Both results are put in file order at the end.
 */
#include "sweep/plan/SweptValues.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "run/ShownValue.h"
#include "sweep/plan/NumberText.h"

namespace quillmere {

namespace {

std::string scalarText(const SweepFileReader& in, const toml::node& node,
                       const Parameter& parameter, const std::string& key) {
  if (parameter.kind == ParameterKind::Game) {
    const auto text = node.value_exact<std::string>();
    if (!text) in.fail(node, key, "expected a string");
    if (!gameNamed(*text)) {
      in.fail(node, key, quotedValue(*text) + " is not a game: punishment or property");
    }
    return *text;
  }
  // value_exact converts nothing, so a boolean or a quoted number falls through to the failure.
  // Integers are tried first and keep all their digits, which a double could not promise beyond
  // 2^53.
  if (const auto integer = node.value_exact<std::int64_t>()) return numberText(*integer);
  if (const auto number = node.value_exact<double>()) return numberText(*number);
  in.fail(node, key, "expected a number");
}

// A number's shortest fixed-point text, as digits and the count of them after the point.
struct Decimal {
  std::int64_t digits;
  std::int32_t decimals;
};

Decimal decimalOf(const SweepFileReader& in, const toml::node& node, const std::string& key) {
  // Unlike value_exact, value also accepts an integer here, so a range may mix 0 and 0.5.
  const auto number = node.value<double>();
  if (!number) in.fail(node, key, "expected a number");
  if (!std::isfinite(*number)) in.fail(node, key, "a range's numbers must be finite");
  // The largest double takes 309 digits in fixed form and the smallest 324 decimals, so 400
  // characters hold either.
  char text[400];
  // Without a precision, to_chars writes the shortest text that reads back as the same double: 0.1
  // gives one decimal, not its long binary expansion.
  const char* end = std::to_chars(text, text + sizeof text, *number, std::chars_format::fixed).ptr;
  const std::string_view fixed(text, static_cast<std::size_t>(end - text));
  const std::size_t point = fixed.find('.');
  const auto decimals =
      static_cast<std::int32_t>(point == std::string_view::npos ? 0 : fixed.size() - point - 1);
  if (decimals > kMostDecimals || std::fabs(*number) >= 1e15) {
    in.fail(node, key, "a range's numbers need at most 12 decimals and 15 digits");
  }
  // Rounding is needed because the product can fall just short: 0.29 * 100 is 28.999999999999996
  // in doubles, which truncation would make 28 and not 29.
  return {std::llround(*number * std::pow(10.0, decimals)), decimals};
}

// Puts the point back without going through a double. With 2 decimals, 5 is padded to 005 and
// becomes 0.05, 150 becomes 1.5 and 200 becomes 2. The sign is set aside first so that the padding
// counts digits only.
std::string decimalText(std::int64_t digits, std::int32_t decimals) {
  std::string text = std::to_string(digits < 0 ? -digits : digits);
  // With no decimals the text is left alone, as stripping zeros would turn 200 into 2.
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

// Restates the digits at a finer scale: 1.5 is 15 with 1 decimal and 1500 with 3. The target must
// not be below the number's own decimals, as nothing is divided back.
std::int64_t scaled(Decimal d, std::int32_t decimals) {
  for (std::int32_t i = d.decimals; i < decimals; ++i) d.digits *= 10;
  return d.digits;
}

// { from, to, step }: decimal steps, the end included when the steps reach it.
std::vector<std::string> rangeTexts(const SweepFileReader& in, const toml::table& range,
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
    // Steps of a competition must be integers, since each value is an index; whether the index
    // exists is checked later on the finished texts.
    for (const char* name : {"from", "to", "step"}) {
      in.integer(*range.get(name), key, -kMostPoints, kMostPoints);
    }
  }
  const Decimal from = decimalOf(in, *range.get("from"), key);
  const Decimal to = decimalOf(in, *range.get("to"), key);
  const Decimal step = decimalOf(in, *range.get("step"), key);
  // All three numbers are brought to the finest scale among them, so the steps are whole numbers
  // and no rounding error builds up. From 0 to 1 by 0.3 becomes 0 to 10 by 3, giving 0, 0.3, 0.6
  // and 0.9; the end is left out because no step lands on it.
  const std::int32_t decimals = std::max({from.decimals, to.decimals, step.decimals});
  const std::int64_t first = scaled(from, decimals), last = scaled(to, decimals),
                     stride = scaled(step, decimals);
  // Must come before the divisions below, which a zero stride would break.
  if (stride == 0) in.fail(*range.get("step"), key, "the step is zero");
  if ((last - first) / stride < 0)
    in.fail(*range.get("step"), key, "the step leads away from 'to'");
  // The quotient is one less than the number of values, so exactly kMostPoints values still pass.
  if ((last - first) / stride >= kMostPoints) in.fail(range, key, "the range has too many values");
  std::vector<std::string> texts;
  for (std::int64_t k = 0; k <= (last - first) / stride; ++k) {
    // Each value is computed from the first and not from the one before. A negative stride counts
    // down: 1 to 0 by -0.5 gives 1, 0.5, 0.
    texts.push_back(decimalText(first + k * stride, decimals));
  }
  return texts;
}

// As the command line's --competition: an integer that indexes the choice's items.
void checkCompetition(const SweepFileReader& in, const toml::node& node, const std::string& key,
                      const std::string& text) {
  std::int64_t index = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
  // from_chars stops at the first character that does not fit, so the end must be reached as well:
  // 1.5 would otherwise pass as 1.
  if (error != std::errc() || end != text.data() + text.size()) {
    in.fail(node, key, quotedValue(text) + " is not an integer");
  }
  const auto most = static_cast<std::int64_t>(kCompetitionItems.size()) - 1;
  // setText later uses this number as an index into kCompetitionItems, so the last one allowed is
  // the size less one.
  if (index < 0 || index > most) {
    in.fail(node, key, text + " is not in 0 to " + std::to_string(most));
  }
}

SweptValues parameterValues(const SweepFileReader& in, const Parameter& parameter,
                            const std::string& key, const toml::node& node) {
  SweptValues values{&parameter, key, SweepFileReader::lineOf(node), {}};
  if (const toml::array* list = node.as_array()) {
    if (list->empty()) in.fail(node, key, "the list is empty");
    for (const toml::node& element : *list) {
      std::string text = scalarText(in, element, parameter, key);
      // Compares texts only. Different texts that read as one value are caught when the points are
      // expanded.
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

bool isSampled(const toml::node& node) {
  const toml::table* table = node.as_table();
  // Either key is enough, so a table with only one of them is told that the other is needed and is
  // not taken for a range with an unknown key.
  return table && (table->contains("min") || table->contains("max"));
}

// { min, max, integer }: uniform on the interval, for a design other than the grid.
SampledParameter sampledParameter(const SweepFileReader& in, const Parameter& parameter,
                                  const std::string& key, const toml::table& range) {
  if (parameter.kind == ParameterKind::Game) in.fail(range, key, "a game cannot be sampled");
  for (const auto& [name, node] : range) {
    if (name != "min" && name != "max" && name != "integer") {
      in.fail(node, key, "unknown key " + quotedValue(name.str()) + " in { min, max }");
    }
  }
  SampledParameter sampled{&parameter, key, SweepFileReader::lineOf(range),
                           0.0,        0.0, parameter.isInteger()};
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
    // The file can ask for whole numbers of a real parameter, but false does not lift the
    // restriction from one that is an integer by nature.
    sampled.integer = *flag || parameter.isInteger();
  }
  if (!(sampled.min < sampled.max)) in.fail(range, key, "'min' must be below 'max'");
  // Two finite bounds can still be too far apart: -1.7e308 to 1.7e308 has an infinite span.
  if (!std::isfinite(sampled.max - sampled.min)) {
    in.fail(range, key,
            "the span from 'min' to 'max' is too wide to sample: it is beyond the "
            "largest number");
  }
  // The smallest whole number at or above min must not exceed the largest at or below max. 0.2 to
  // 0.8 gives 1 and 0 and is refused; 0.5 to 1.5 gives 1 and 1 and passes.
  if (sampled.integer && std::ceil(sampled.min) > std::floor(sampled.max)) {
    in.fail(range, key, "no whole number lies between 'min' and 'max'");
  }
  return sampled;
}

}  // namespace

std::vector<SweptValues> readParameters(const SweepFileReader& in, const toml::table& parameters,
                                        SamplingDesign& design) {
  std::vector<std::pair<toml::source_position, SweptValues>> found;
  for (const auto& [name, node] : parameters) {
    const std::string key(name.str());
    const Parameter* parameter = findParameter(key);
    // Tested before the null check so that the generations get a message of their own, naming the
    // key to use.
    if (parameter == &roundsParameter()) {
      in.fail(node, key, "set by the top-level key 'generations'");
    }
    if (!parameter) in.fail(node, key, "not an option that defines a run");
    for (const auto& [position, other] : found) {
      // Parameters are compared and not keys, as two spellings may find the same one. The sampled
      // ones are searched too, so a parameter cannot be both fixed and sampled.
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
    // The position is kept beside the values because SweptValues holds a line but no column, and
    // the sort below needs both.
    found.emplace_back(node.source().begin, parameterValues(in, *parameter, key, node));
  }
  std::sort(design.parameters.begin(), design.parameters.end(),
            [](const SampledParameter& a, const SampledParameter& b) { return a.line < b.line; });
  // A toml++ table iterates by key name, not by place in the file, and the order matters: the
  // first key varies slowest in the product. The column separates keys that share a line in an
  // inline table.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return a.first.line != b.first.line ? a.first.line < b.first.line
                                        : a.first.column < b.first.column;
  });
  std::vector<SweptValues> values;
  for (auto& entry : found) values.push_back(std::move(entry.second));
  return values;
}

}  // namespace quillmere
