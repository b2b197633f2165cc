// The sweep file: top-level settings, [parameters] named after quillmere-cli's options
// (a value is fixed, a list or a range is swept) and [record]. The points are the product of
// the swept lists, the first swept key varying slowest.
#include "sweep/plan/SweepFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "run/ParameterTable.h"
#include "run/ShownValue.h"
#include "sweep/plan/NumberText.h"
#include "sweep/plan/SamplingDesign.h"
#include "sweep/plan/SweepFileReader.h"
#include "sweep/plan/SweepPoints.h"
#include "sweep/plan/SweptValues.h"

namespace quillmere {

namespace {

// The settings start from defaults and each key given replaces its own. The default window is the
// second half of the run: 1000 generations give 500 to 1000. The bounds depend on the generations,
// so those must be final before this is called.
RecordSettings readRecord(const SweepFileReader& in, const toml::table& record,
                          std::int32_t generations) {
  RecordSettings settings;
  settings.windowFrom = generations / 2;
  settings.windowTo = generations;
  for (const auto& [name, node] : record) {
    const std::string key = "record." + std::string(name.str());
    if (name == "every") {
      settings.every = static_cast<std::int32_t>(in.integer(node, key, 1, generations));
    } else if (name == "groups") {
      // A string is tried first; anything else has to be a whole number, read as the interval
      // between recorded generations.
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
      // The start is read first because it sets the lowest end allowed, start + 1, so the window
      // holds at least one generation. Of 100 generations, [99, 100] is the latest window
      // possible.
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

// The table's keys arrive in an order that need not put the method first, so checks that depend on
// the method wait until after the loop. A line number of 0 means that the key was not given.
SamplingDesign readDesign(const SweepFileReader& in, const toml::table& table) {
  SamplingDesign design;
  std::int64_t seedFactorLine = 0, samplesLine = 0, levelsLine = 0;
  for (const auto& [name, node] : table) {
    const std::string key = "design." + std::string(name.str());
    if (name == "method") {
      const auto text = node.value_exact<std::string>();
      // The code after in.fail relies on its not returning: here the text is dereferenced on the
      // next line.
      if (!text) in.fail(node, key, "expected a string");
      const auto method = methodNamed(*text);
      if (!method)
        in.fail(node, key, quotedValue(*text) + " is none of grid, lhs, sobol or morris");
      design.method = *method;
    } else if (name == "samples") {
      samplesLine = SweepFileReader::lineOf(node);
      design.samples = in.integer(node, key, 1, kMostPoints);
    } else if (name == "levels") {
      levelsLine = SweepFileReader::lineOf(node);
      design.levels = static_cast<std::int32_t>(in.integer(node, key, 2, 100));
      // The morris step p / (2 (p - 1)) lands on the grid only for even p: 4 levels give 2/3, two
      // spacings of 1/3, while 5 would give 5/8, two and a half spacings of 1/4.
      if (design.levels % 2 != 0) in.fail(node, key, "the number of levels must be even");
    } else if (name == "seed-factor") {
      const auto flag = node.value_exact<bool>();
      if (!flag) in.fail(node, key, "expected true or false");
      seedFactorLine = SweepFileReader::lineOf(node);
      design.seedFactor = *flag;
    } else {
      in.fail(node, key, "unknown key");
    }
  }
  // The test is on the line, not on the flag, because seedFactor is true by default and would
  // otherwise refuse every lhs design.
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
  // A samples key is read with a minimum of 1, so 0 can only mean that it was left out.
  if (design.method != SamplingDesign::Method::Grid && design.samples == 0) {
    in.fail(SweepFileReader::lineOf(table), "design", "the design needs 'samples'");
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

// The loop over the file sets the plain values and only remembers the three tables. They are read
// afterwards in a fixed order, since the record window needs the generations and the parameters
// need the design, wherever the file puts them.
SweepPlan parseSweepFile(std::string_view text, const std::string& name) {
  const SweepFileReader in(name);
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
      replicatesLine = SweepFileReader::lineOf(node);
      plan.replicates = static_cast<std::int32_t>(in.integer(node, key, 1, kMostReplicates));
    } else if (key == "seed") {
      // TOML integers are signed 64-bit, which makes the largest of them the upper limit although
      // the seed is stored unsigned.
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
    // An empty table takes the same path, so the defaults are written down once, in readRecord.
    plan.record = readRecord(in, toml::table{}, plan.generations);
  }
  // The design comes before the parameters because readParameters is handed it; readDesign itself
  // leaves design.parameters empty.
  if (design) plan.design = readDesign(in, *design);
  const std::vector<SweptValues> values =
      parameters ? readParameters(in, *parameters, plan.design) : std::vector<SweptValues>{};
  const std::int64_t parametersLine = parameters ? SweepFileReader::lineOf(*parameters) : 1;
  if (plan.design.method == SamplingDesign::Method::Grid) {
    for (const SweptValues& v : values) {
      const toml::node& node = *parameters->get(v.key);
      // A plain value is fixed and does not count as swept. The array or table alone decides, so a
      // list with a single value is still listed.
      if (node.is_array() || node.is_table()) plan.swept.emplace_back(v.parameter->name);
    }
    // The size is checked before the points are expanded, so that an oversized grid is refused
    // without being built.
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
  // The limit on samples does not bound the points: 50000 morris samples of 3 parameters make
  // 200000. The design table is present here, since without it the method stays Grid.
  if (plan.design.pointCount() > kMostPoints) {
    in.fail(SweepFileReader::lineOf(*design), "design.samples",
            "the design has more than 100000 points");
  }
  // With the points already limited, this 64-bit product cannot overflow. 100000 points with 101
  // replicates make 10100000 runs and are refused.
  if (plan.design.pointCount() * plan.replicates > kMostRuns) {
    in.fail(replicatesLine, "replicates", "the sweep has more than 10000000 runs");
  }
  plan.points =
      designPoints(in, plan.design, values, plan.generations, plan.baseSeed, parametersLine);
  return plan;
}

// Changes the text and parses it again instead of setting the field, so that sweepText and the
// plan agree and the limit on runs is checked anew. The rest of the file stays as written. The
// reason goes into a TOML comment, so it must be a single line.
SweepPlan withReplicates(const SweepPlan& plan, std::int32_t replicates, std::string_view why) {
  const std::string count = std::to_string(replicates);
  const std::string comment =
      "  # was " + std::to_string(plan.replicates) + "; " + std::string(why);
  const toml::table file = toml::parse(plan.sweepText);
  const toml::node* node = file.get("replicates");
  std::string text = plan.sweepText;
  if (!node) {
    // The new line goes to the top because a key placed after a table header would belong to that
    // table.
    text.insert(0, "replicates = " + count + comment + "\n");
  } else {
    // The value is a plain decimal integer: its line, from its column, up to its end.
    std::size_t at = 0;
    // Source lines and columns count from 1: each pass moves to the start of the next line, and
    // the column then loses 1 to become an offset.
    for (std::uint32_t line = 1; line < node->source().begin.line; ++line) {
      at = text.find('\n', at) + 1;
    }
    at += node->source().begin.column - 1;
    // TOML allows a sign and underscores, as in 1_000, so they are replaced with the digits. If
    // the number ends the text, end is npos and replace stops at the last character.
    const std::size_t end = text.find_first_not_of("+0123456789_", at);
    text.replace(at, end - at, count + comment);
  }
  // The name passed here takes the place of the path in error messages.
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
  // One byte more than the limit is requested, so that a file that is too large can be told from
  // one that fits exactly.
  std::string text(kMostFileBytes + 1, '\0');
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer sets the stream's fail bit as a matter of course, so only bad()
  // and is_open() are tested.
  if (file.bad() || !file.is_open()) throw SweepFileError(path + ": cannot read the file");
  // Drops the unused zero bytes, which would otherwise reach the parser and sweepText.
  text.resize(static_cast<std::size_t>(file.gcount()));
  if (text.size() > kMostFileBytes) {
    throw SweepFileError(path + ": larger than 4 MiB, the most a sweep file may be");
  }
  return parseSweepFile(text, path);
}

}  // namespace quillmere
