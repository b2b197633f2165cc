// Quantiles against the published tables.
#include <gtest/gtest.h>

#include "sweep/report/StudentT.h"

namespace quillmere {
namespace {

// Checks studentT975 at seven degrees of freedom, 1 to 1000: each value must lie within 1e-7 of
// the table's, and a failure prints the degrees.
TEST(StudentTTest, QuantilesMatchTheTables) {
  const struct {
    int degrees;
    double t;
  } cases[] = {{1, 12.7062047},  {2, 4.30265273},  {4, 2.77644511},   {10, 2.22813885},
               {19, 2.09302405}, {30, 2.04227246}, {1000, 1.96233908}};
  for (const auto& c : cases) EXPECT_NEAR(studentT975(c.degrees), c.t, 1e-7) << c.degrees;
}

}  // namespace
}  // namespace quillmere
