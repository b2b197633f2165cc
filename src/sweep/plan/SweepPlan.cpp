// Seeds, the plan's digest and the rows a run records.
#include "sweep/plan/SweepPlan.h"

#include <cstdio>

#include "run/ParameterTable.h"
#include "sweep/plan/NumberText.h"
#include "sweep/plan/SeedDerivation.h"

namespace quillmere {

namespace {

// FNV-1a, 64 bits: enough to tell one plan from another, not a defence against forgery.
class Digest {
 public:
  Digest& operator<<(const std::string& text) {
    for (const char c : text) {
      hash_ ^= static_cast<unsigned char>(c);
      hash_ *= 0x100000001B3ULL;
    }
    hash_ ^= '\n';
    hash_ *= 0x100000001B3ULL;
    return *this;
  }
  Digest& operator<<(double value) { return *this << numberText(value); }
  Digest& operator<<(std::int64_t value) { return *this << numberText(value); }
  std::uint64_t value() const { return hash_; }
  std::string hex() const {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
    return text;
  }

 private:
  std::uint64_t hash_ = 0xCBF29CE484222325ULL;
};

// Feeds a point's parameters into `d`. A parameter keyed at its default enters by its value, in
// the table's order; any other enters, by name and value, only where the point sets it away
// from its default: a parameter added to the table at a default that leaves the model as it
// was changes no key and no digest of a sweep written before it.
void addParameters(Digest& d, const RunParameters& point) {
  for (const Parameter& parameter : kParameters) {
    const ParameterValue value = parameter.valueIn(point);
    if (!parameter.keyedAtDefault) {
      if (value == parameter.valueIn(defaultRunParameters())) continue;
      d << std::string(parameter.name);
    }
    std::visit([&d](const auto& v) { d << v; }, value);
  }
}

}  // namespace

bool RecordSettings::groupsDue(std::int32_t generation, std::int32_t last) const {
  switch (groups) {
    case Groups::None:
      return false;
    case Groups::End:
      return generation == last;
    case Groups::Every:
      return generation % groupsEvery == 0;
  }
  return false;
}

namespace {

// The generations 0, k, 2k, ... below `generations`.
std::int64_t multiplesBelow(std::int32_t generations, std::int32_t k) {
  return generations <= 0 ? 0 : (std::int64_t{generations} - 1) / k + 1;
}

}  // namespace

std::int64_t RecordSettings::seriesRows(std::int32_t generations) const {
  return multiplesBelow(generations, every);
}

std::int64_t RecordSettings::groupRows(std::int32_t generations, std::int32_t groupCount) const {
  switch (groups) {
    case Groups::None:
      return 0;
    case Groups::End:
      return generations > 0 ? groupCount : 0;
    case Groups::Every:
      return multiplesBelow(generations, groupsEvery) * groupCount;
  }
  return 0;
}

std::uint64_t SweepPlan::pointKey(std::int32_t point) const {
  Digest d;
  addParameters(d, points.at(static_cast<std::size_t>(point)).parameters);
  return d.value();
}

std::uint64_t SweepPlan::seedKey(std::int32_t point) const {
  return design.sharesSeeds() ? design.seedRowOf(point) : pointKey(point);
}

std::int32_t SweepPlan::seed(std::int64_t run) const {
  const RunIdentity id = identity(run);
  return deriveSeed(baseSeed, seedKey(id.point), id.replicate, commonRandomNumbers);
}

std::string SweepPlan::hash() const {
  Digest d;
  d << "quillmere-sweep plan 1" << std::int64_t{generations} << std::int64_t{replicates}
    << static_cast<std::int64_t>(baseSeed) << std::int64_t{commonRandomNumbers}
    << std::int64_t{record.every} << static_cast<std::int64_t>(record.groups)
    << std::int64_t{record.groupsEvery} << std::int64_t{record.windowFrom}
    << std::int64_t{record.windowTo};
  // Only where it decides seeds, so that a grid's digest stays what it was.
  if (design.sharesSeeds()) d << "seeds from the design's seed column";
  for (const SweepPoint& point : points) addParameters(d, point.parameters);
  return d.hex();
}

}  // namespace quillmere
