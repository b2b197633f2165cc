// Points are matched by their parameter values and what gives their seeds (the values again,
// or a design's seed column), so a point found again in the edited file gives the same runs
// as before.
#include "sweep/plan/SweepGrowth.h"

#include <algorithm>
#include <map>

#include "run/ParameterTable.h"
#include "sweep/plan/NumberText.h"

namespace quillmere {

namespace {

std::string textOf(const ParameterValue& value) {
  // A string is shown as it stands and a number goes through numberText, so both plans' values are
  // written alike in a refusal.
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>) {
          return v;
        } else {
          return numberText(v);
        }
      },
      value);
}

void refuse(const std::string& what) { throw SweepGrowthError(what); }

// A setting as the sweep file writes it.
std::string fileText(std::int64_t value) { return numberText(value); }
std::string fileText(bool value) { return value ? "true" : "false"; }
std::string groupsText(const RecordSettings& record) {
  // Written in the file's own notation, quotes included: a change from Groups::End to
  // Groups::Every with groupsEvery 5 reads as from "end" to 5. Every leaves the switch and returns
  // its number below.
  switch (record.groups) {
    case RecordSettings::Groups::None:
      return "\"none\"";
    case RecordSettings::Groups::End:
      return "\"end\"";
    case RecordSettings::Groups::Every:
      break;
  }
  return numberText(std::int64_t{record.groupsEvery});
}

void requireSame(const char* setting, const std::string& held, const std::string& edited) {
  if (held != edited) refuse(std::string(setting) + " changed from " + held + " to " + edited);
}

template <typename T>
void requireSame(const char* setting, const T& held, const T& edited) {
  // Both values become std::int64_t because fileText is overloaded for that type and bool only,
  // and a std::int32_t would convert to either, making the call ambiguous.
  requireSame(setting, fileText(static_cast<std::int64_t>(held)),
              fileText(static_cast<std::int64_t>(edited)));
}

// Refuses at the first setting that differs. Only replicates and, outside an lhs design, the
// samples may differ, and then only upwards.
void compareSettings(const SweepPlan& held, const SweepPlan& edited) {
  requireSame("generations", held.generations, edited.generations);
  requireSame("seed", held.baseSeed, edited.baseSeed);
  // Turned into text here so that the message says true or false; the template above would cast
  // the flags and show 0 or 1.
  requireSame("common-random-numbers", fileText(held.commonRandomNumbers),
              fileText(edited.commonRandomNumbers));
  requireSame("record.every", held.record.every, edited.record.every);
  requireSame("record.groups", groupsText(held.record), groupsText(edited.record));
  requireSame("the start of record.window", held.record.windowFrom, edited.record.windowFrom);
  requireSame("the end of record.window", held.record.windowTo, edited.record.windowTo);
  // More replicates are accepted because a seed derives from the point's key and the replicate's
  // number, not from the run number, which shifts when replicates changes.
  if (edited.replicates < held.replicates) {
    refuse("replicates fell from " + std::to_string(held.replicates) + " to " +
           std::to_string(edited.replicates) + "; done runs would be lost");
  }
  if (held.design.method != edited.design.method) {
    refuse("the design changed from " + methodName(held.design.method) + " to " +
           methodName(edited.design.method));
  }
  // This decides whether seedKey is a row of the seed column or a digest of the values, so a
  // change would give the done runs other seeds.
  requireSame("design.seed-factor", held.design.sharesSeeds(), edited.design.sharesSeeds());
  // A Latin hypercube of another size places every point anew.
  if (held.design.method == SamplingDesign::Method::Lhs &&
      held.design.samples != edited.design.samples) {
    refuse("an lhs design cannot grow: its samples changed from " +
           std::to_string(held.design.samples) + " to " + std::to_string(edited.design.samples));
  }
  if (edited.design.samples < held.design.samples) {
    refuse("the design's samples fell from " + std::to_string(held.design.samples) + " to " +
           std::to_string(edited.design.samples) + "; done runs would be lost");
  }
}

// A parameter no file sweeps must keep its value.
void compareFixedValues(const SweepPlan& held, const SweepPlan& edited) {
  // The comparison below reads the first point of each plan, so both need one. That point can
  // stand for all of them, since a parameter that is not swept has one value throughout its plan.
  if (held.points.empty() || edited.points.empty()) return;
  for (const Parameter& parameter : kParameters) {
    const auto swept = [&parameter](const SweepPlan& plan) {
      return std::find(plan.swept.begin(), plan.swept.end(), parameter.name) != plan.swept.end();
    };
    // A parameter swept in either plan is left to the matching of points: one held at 0.1 may
    // become the list 0.1, 0.2, and the held points are then found at 0.1.
    if (swept(held) || swept(edited)) continue;
    const std::string before = textOf(parameter.valueIn(held.points.front().parameters));
    const std::string after = textOf(parameter.valueIn(edited.points.front().parameters));
    if (before != after) {
      refuse(std::string(parameter.name) + " changed from " + before + " to " + after);
    }
  }
}

std::string describe(const SweepPlan& plan, std::size_t point) {
  std::string text;
  for (const std::string& name : plan.swept) {
    const Parameter* parameter = findParameter(name);
    if (!text.empty()) text += ", ";
    text += name + "=" + textOf(parameter->valueIn(plan.points[point].parameters));
  }
  return text.empty() ? "the only point" : "the point " + text;
}

}  // namespace

// Settings and fixed values are compared first, so that a changed fixed value is named as such and
// not reported as a missing point. With held values a = 1, 2 and b = 5, and an edited b = 5, 6,
// the edited points are (1,5), (1,6), (2,5), (2,6) and the result is 0, 2.
std::vector<std::int32_t> grownPoints(const SweepPlan& held, const SweepPlan& edited) {
  compareSettings(held, edited);
  compareFixedValues(held, edited);
  std::multimap<std::uint64_t, std::int32_t> editedByKey;
  for (std::size_t p = 0; p < edited.points.size(); ++p) {
    editedByKey.emplace(edited.seedKey(static_cast<std::int32_t>(p)), static_cast<std::int32_t>(p));
  }
  std::vector<std::int32_t> mapping;
  std::vector<bool> taken(edited.points.size(), false);
  for (std::size_t p = 0; p < held.points.size(); ++p) {
    // Entries of equal key keep their order of insertion, so repeated points are matched from the
    // lowest edited number up.
    const auto [first, last] = editedByKey.equal_range(held.seedKey(static_cast<std::int32_t>(p)));
    std::int32_t found = -1;
    // Equal values, and a point of the edited file not yet matched: a design may repeat one.
    for (auto it = first; it != last && found < 0; ++it) {
      const auto& a = held.points[p].parameters;
      const auto& b = edited.points[static_cast<std::size_t>(it->second)].parameters;
      bool same = !taken[static_cast<std::size_t>(it->second)];
      // An equal key only narrows the search: points may share a row of the seed column, and
      // digests of different values may coincide. The values themselves decide.
      for (const Parameter& parameter : kParameters) {
        same = same && parameter.valueIn(a) == parameter.valueIn(b);
      }
      if (same) found = it->second;
    }
    if (found < 0) {
      refuse(describe(held, p) + " is not in the edited file; values may be added, not removed");
    }
    taken[static_cast<std::size_t>(found)] = true;
    // Pushed once for each held point in order, so the index in mapping is the held point's
    // number. Edited points left untaken are the added ones.
    mapping.push_back(found);
  }
  return mapping;
}

}  // namespace quillmere
