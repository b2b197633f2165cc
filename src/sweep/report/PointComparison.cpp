// The tests come from the analysis library; here the runs become samples, pairs or counts.
#include "sweep/report/PointComparison.h"

#include <cmath>
#include <vector>

#include "analysis/FisherExact.h"
#include "analysis/MeanTests.h"
#include "analysis/RunningMoments.h"

namespace quillmere {

namespace {

// A value that is missing, infinite or NaN is left out of means and pairs alike.
bool counts(const MetricValue& value) { return value && std::isfinite(*value); }

std::vector<double> valuesOf(std::span<const ReplicateValue> runs) {
  std::vector<double> values;
  for (const ReplicateValue& run : runs) {
    if (counts(run.value)) values.push_back(*run.value);
  }
  return values;
}

// The runs counted and those the indicator holds for or that reached the generation.
Proportion proportionOf(const RunMetric& metric, std::span<const ReplicateValue> runs) {
  Proportion proportion{0, 0};
  for (const ReplicateValue& run : runs) {
    // For a generation, a run without a value is a failed trial, not a missing one: values 40,
    // none, 90 give 2 of 3. For an indicator the valueless run drops out: 1, 0, none give 1 of 2.
    if (metric.kind == MetricKind::Generation) {
      ++proportion.trials;
      proportion.successes += counts(run.value);
    } else if (counts(run.value)) {
      ++proportion.trials;
      proportion.successes += *run.value == 1.0;
    }
  }
  return proportion;
}

std::optional<double> shareOf(Proportion proportion) {
  // No trials give no share, which also avoids dividing zero by zero.
  if (proportion.trials == 0) return std::nullopt;
  return static_cast<double>(proportion.successes) / static_cast<double>(proportion.trials);
}

PointComparison compareShares(const RunMetric& metric, std::span<const ReplicateValue> point,
                              std::span<const ReplicateValue> reference) {
  const Proportion x = proportionOf(metric, point);
  const Proportion y = proportionOf(metric, reference);
  PointComparison comparison;
  comparison.method = ComparisonMethod::NewcombeFisher;
  comparison.n = x.trials;
  comparison.referenceN = y.trials;
  comparison.estimate = shareOf(x);
  comparison.referenceEstimate = shareOf(y);
  // With no counted run on one side, the difference, interval and p stay unset while the counts
  // still tell why.
  if (comparison.estimate && comparison.referenceEstimate) {
    comparison.difference = *comparison.estimate - *comparison.referenceEstimate;
    comparison.interval = newcombeInterval(x, y);
    comparison.p = fisherExactP(x, y);
  }
  return comparison;
}

// The values of the replicates present at both points, when every such pair shares its seed.
std::optional<std::pair<std::vector<double>, std::vector<double>>> commonRandomPairs(
    std::span<const ReplicateValue> point, std::span<const ReplicateValue> reference) {
  std::pair<std::vector<double>, std::vector<double>> pairs;
  // Both spans are walked once in step, which relies on their replicate order. Replicates 0, 1, 3
  // against 0, 2, 3 pair up as 0 and 3; y only moves forward, so unsorted runs would lose pairs.
  auto y = reference.begin();
  for (const ReplicateValue& x : point) {
    while (y != reference.end() && y->replicate < x.replicate) ++y;
    if (y == reference.end()) break;
    if (y->replicate != x.replicate || !counts(x.value) || !counts(y->value)) continue;
    // One pair with differing seeds rejects the pairing altogether, even after earlier pairs
    // matched. Seeds are compared only where both values count, so a run without a value cannot
    // prevent pairing.
    if (y->seed != x.seed) return std::nullopt;
    pairs.first.push_back(*x.value);
    pairs.second.push_back(*y->value);
  }
  if (pairs.first.empty()) return std::nullopt;
  return pairs;
}

void addTest(PointComparison& comparison, const std::optional<MeanComparison>& test) {
  // Without a test result the interval, t, degrees and p stay unset, and the estimates and
  // difference already filled in remain.
  if (!test) return;
  comparison.interval = test->interval;
  comparison.t = test->t;
  // NaN degrees become an unset field, so readers need only check for presence.
  if (!std::isnan(test->degrees)) comparison.degrees = test->degrees;
  comparison.p = test->p;
}

PointComparison compareMeans(std::span<const ReplicateValue> point,
                             std::span<const ReplicateValue> reference) {
  PointComparison comparison;
  std::vector<double> x, y;
  // When paired, both samples shrink to the common replicates, so n, the estimates and the
  // difference all describe the same runs. Otherwise each side keeps every finite value it has,
  // and the method stays at its default, Welch.
  if (auto pairs = commonRandomPairs(point, reference)) {
    comparison.method = ComparisonMethod::Paired;
    x = std::move(pairs->first);
    y = std::move(pairs->second);
  } else {
    x = valuesOf(point);
    y = valuesOf(reference);
  }
  const RunningMoments xMoments(x), yMoments(y);
  comparison.n = x.size();
  comparison.referenceN = y.size();
  if (!x.empty()) comparison.estimate = xMoments.mean();
  if (!y.empty()) comparison.referenceEstimate = yMoments.mean();
  // Leaves before the subtraction, since an empty sample has no mean.
  if (x.empty() || y.empty()) return comparison;
  comparison.difference = xMoments.mean() - yMoments.mean();
  if (comparison.method == ComparisonMethod::Paired) {
    const auto test = pairedTest(x, y);
    // The test's own difference replaces the one from the two means, so that it belongs to the
    // same calculation as the interval.
    if (test) comparison.difference = test->difference;
    addTest(comparison, test);
  } else {
    addTest(comparison, welchTest(xMoments, yMoments));
  }
  return comparison;
}

}  // namespace

PointComparison comparePoints(const RunMetric& metric, std::span<const ReplicateValue> point,
                              std::span<const ReplicateValue> reference) {
  if (metric.kind == MetricKind::Indicator || metric.kind == MetricKind::Generation) {
    return compareShares(metric, point, reference);
  }
  return compareMeans(point, reference);
}

}  // namespace quillmere
