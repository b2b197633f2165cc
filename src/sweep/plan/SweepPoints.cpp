/*
 * Turns the texts of swept or sampled parameters into checked points. For a product, an index is
 * decoded into one text per key on top of the defaults, then read and checked, and a refusal is
 * reported at the line of the key at fault. The count is bounded first and each list searched for
 * equal values next, so the full product is built only after both pass. Rows of a design go
 * through the same check, one point per row.
 */
#include "sweep/plan/SweepPoints.h"

#include <variant>

#include "run/ParameterReader.h"
#include "sweep/plan/NumberText.h"

namespace quillmere {

namespace {

void setText(ParameterTexts& texts, const Parameter& parameter, const std::string& text) {
  switch (parameter.kind) {
    case ParameterKind::Game:
      texts.game = *gameNamed(text);
      break;
    case ParameterKind::Competition:
      // The text is an index into kCompetitionItems; index and item are set together so that they
      // agree.
      texts.competitionIndex = std::stoi(text);
      texts[parameter] = kCompetitionItems[texts.competitionIndex];
      break;
    default:
      texts[parameter] = text;
  }
}

// Reads the point's texts through the same conversions and checks as a run.
SweepPoint checkedPoint(const SweepFileReader& in, const ParameterTexts& texts,
                        const std::vector<SweptValues>& values, std::int64_t parametersLine) {
  const auto read = readRunParameters(texts);
  if (const auto* refusal = std::get_if<ParameterRefusal>(&read)) {
    const Parameter& parameter = *refusal->parameter;
    std::string key(parameter.name);
    // A refused parameter that is not among the values came from the defaults or the generations,
    // so the error falls back on the table's line and the parameter's own name.
    std::int64_t line = parametersLine;
    for (const SweptValues& v : values) {
      if (v.parameter == &parameter) {
        line = v.line;
        key = v.key;
      }
    }
    in.fail(line, key, refusal->message);
  }
  return {std::get<RunParameters>(read)};
}

// The texts of point i of the product, the first key varying slowest.
ParameterTexts pointTexts(const std::vector<SweptValues>& values, std::int64_t i,
                          std::int32_t generations) {
  ParameterTexts texts = ParameterTexts::defaults();
  texts[roundsParameter()] = std::to_string(generations);
  // Decodes i as a mixed-radix number, last key first. With lists of 2 and 3 texts, i = 4 gives
  // the last key 4 % 3 = 1 and leaves i = 1, so the first key takes 1 % 2 = 1. Each list needs at
  // least one text, since n is the divisor.
  for (auto v = values.rbegin(); v != values.rend(); ++v) {
    const auto n = static_cast<std::int64_t>(v->texts.size());
    setText(texts, *v->parameter, v->texts[static_cast<std::size_t>(i % n)]);
    i /= n;
  }
  return texts;
}

// Two values of a list that read as one (2 and 2.9 in a box of whole numbers, 0 and -0) would
// make every point twice: the same runs again, or one point stored twice under two seeds.
void refuseValuesReadAlike(const SweepFileReader& in, const std::vector<SweptValues>& values,
                           std::int32_t generations, std::int64_t parametersLine) {
  // Each list is tried with the other keys at their first values, so the points read here number
  // the sum of the list lengths, not their product.
  const ParameterTexts first = pointTexts(values, 0, generations);
  for (const SweptValues& v : values) {
    std::vector<ParameterValue> read;
    for (std::size_t t = 0; t < v.texts.size(); ++t) {
      ParameterTexts texts = first;
      setText(texts, *v.parameter, v.texts[t]);
      read.push_back(
          v.parameter->valueIn(checkedPoint(in, texts, values, parametersLine).parameters));
      for (std::size_t u = 0; u < t; ++u) {
        // Compares the values as read, not their texts, and with every earlier one, so equal
        // values need not be neighbours.
        if (read[u] == read[t]) {
          in.fail(
              v.line, v.key,
              quotedValue(v.texts[u]) + " and " + quotedValue(v.texts[t]) + " make the same point");
        }
      }
    }
  }
}

}  // namespace

std::int64_t pointCount(const SweepFileReader& in, const std::vector<SweptValues>& values) {
  std::int64_t count = 1;
  for (const SweptValues& v : values) {
    count *= static_cast<std::int64_t>(v.texts.size());
    // Checked after each factor, which keeps the product small before the next multiplication and
    // names the key that crosses the limit: 400 then 300 values fail at the second key. With no
    // keys the count is 1.
    if (count > kMostPoints) in.fail(v.line, v.key, "the sweep has more than 100000 points");
  }
  return count;
}

std::vector<SweepPoint> expandPoints(const SweepFileReader& in,
                                     const std::vector<SweptValues>& values,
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
std::vector<SweepPoint> designPoints(const SweepFileReader& in, const SamplingDesign& design,
                                     const std::vector<SweptValues>& fixed,
                                     std::int32_t generations, std::uint64_t seed,
                                     std::int64_t parametersLine) {
  std::vector<SweptValues> named = fixed;
  for (const SampledParameter& sampled : design.parameters) {
    // The empty texts are never read; the entry only lets checkedPoint find the key and line of a
    // sampled parameter.
    named.push_back({sampled.parameter, sampled.key, sampled.line, {}});
  }
  std::vector<SweepPoint> points;
  // Rows are not compared with each other, so rows that read alike remain separate points.
  for (const std::vector<double>& row : design.values(seed)) {
    ParameterTexts texts = ParameterTexts::defaults();
    texts[roundsParameter()] = std::to_string(generations);
    for (const SweptValues& v : fixed) setText(texts, *v.parameter, v.texts.front());
    for (std::size_t c = 0; c < row.size(); ++c) {
      // Column c of a row belongs to design.parameters[c], so both must keep the same order.
      const SampledParameter& sampled = design.parameters[c];
      setText(texts, *sampled.parameter,
              sampled.integer ? numberText(static_cast<std::int64_t>(row[c])) : numberText(row[c]));
    }
    points.push_back(checkedPoint(in, texts, named, parametersLine));
  }
  return points;
}

}  // namespace quillmere
