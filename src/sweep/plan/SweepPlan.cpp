// Seeds and the plan's digest.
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

}  // namespace

std::uint64_t SweepPlan::pointKey(std::int32_t point) const {
  Digest d;
  for (const Parameter& parameter : kParameters) {
    std::visit([&d](const auto& value) { d << value; },
               parameter.valueIn(points.at(static_cast<std::size_t>(point)).parameters));
  }
  return d.value();
}

std::int32_t SweepPlan::seed(std::int64_t run) const {
  const RunIdentity id = identity(run);
  return deriveSeed(baseSeed, pointKey(id.point), id.replicate, commonRandomNumbers);
}

std::string SweepPlan::hash() const {
  Digest d;
  d << "quillmere-sweep plan 1" << std::int64_t{generations} << std::int64_t{replicates}
    << static_cast<std::int64_t>(baseSeed) << std::int64_t{commonRandomNumbers}
    << std::int64_t{record.every} << static_cast<std::int64_t>(record.groups)
    << std::int64_t{record.groupsEvery} << std::int64_t{record.windowFrom}
    << std::int64_t{record.windowTo};
  for (const SweepPoint& point : points) {
    for (const Parameter& parameter : kParameters) {
      std::visit([&d](const auto& value) { d << value; }, parameter.valueIn(point.parameters));
    }
  }
  return d.hex();
}

}  // namespace quillmere
