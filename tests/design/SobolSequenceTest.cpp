// The Sobol' sequence against points of the published table (computed independently with
// scipy.stats.qmc.Sobol(d, scramble=False), which uses the same Joe-Kuo numbers).
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <stdexcept>
#include <vector>

#include "design/SobolSequence.h"

namespace quillmere {
namespace {

// Point n (the origin is point 0) of the 64-dimensional sequence.
std::vector<double> pointOf(std::size_t n) {
  SobolSequence sobol(64);
  std::vector<double> point(64);
  // The first call of next gives point 1, not the origin, so n calls leave point n in the vector
  // and overwrite the points before it. With n = 0 the loop does not run and the zero-filled
  // vector is itself the origin.
  for (std::size_t i = 0; i < n; ++i) sobol.next(point);
  return point;
}

TEST(SobolSequenceTest, TwoDimensionalPointsAfterTheOrigin) {
  // The points come in Gray-code order. The first coordinate shows it: the bits of n ^ (n >> 1),
  // read in reverse, are its binary fraction. For n = 3 they are 10, read as 0.01, which is 0.25;
  // for n = 8 they are 1100, read as 0.0011, which is 0.1875.
  const std::array<std::array<double, 2>, 8> expected{{{0.5, 0.5},
                                                       {0.75, 0.25},
                                                       {0.25, 0.75},
                                                       {0.375, 0.375},
                                                       {0.875, 0.875},
                                                       {0.625, 0.125},
                                                       {0.125, 0.625},
                                                       {0.1875, 0.3125}}};
  SobolSequence sobol(2);
  std::array<double, 2> point{};
  for (const auto& e : expected) {
    sobol.next(point);
    // Exact comparison is sound here: every expected coordinate is a short binary fraction that a
    // double holds without rounding.
    EXPECT_EQ(point, e);
  }
}

// Point 1000 draws on the first ten direction integers of every dimension, point 123456 on
// seventeen, beyond every polynomial's degree: both reach the whole table and the recurrence.
TEST(SobolSequenceTest, AllSixtyFourDimensionsAtPoints1000And123456) {
  // Ten direction integers give multiples of 1/1024. In the first dimension the Gray code of 1000
  // is 1000011100; reversed it is 0011100001, or 225, and 225/1024 = 0.2197265625.
  const std::array<double, 64> at1000{
      0.2197265625, 0.0966796875, 0.5185546875, 0.6767578125, 0.2802734375, 0.9072265625,
      0.0458984375, 0.8994140625, 0.5009765625, 0.0693359375, 0.0849609375, 0.2548828125,
      0.1611328125, 0.3837890625, 0.1435546875, 0.3701171875, 0.7197265625, 0.3447265625,
      0.9912109375, 0.7255859375, 0.5224609375, 0.5498046875, 0.9501953125, 0.5400390625,
      0.5830078125, 0.9072265625, 0.0400390625, 0.9794921875, 0.0595703125, 0.3408203125,
      0.1474609375, 0.1455078125, 0.2958984375, 0.5927734375, 0.8017578125, 0.7705078125,
      0.8486328125, 0.8310546875, 0.3076171875, 0.4794921875, 0.9130859375, 0.2548828125,
      0.9599609375, 0.7021484375, 0.8408203125, 0.0927734375, 0.8720703125, 0.9189453125,
      0.9990234375, 0.4794921875, 0.3525390625, 0.5166015625, 0.7529296875, 0.4384765625,
      0.1259765625, 0.8916015625, 0.4541015625, 0.0791015625, 0.8837890625, 0.5712890625,
      0.4462890625, 0.6025390625, 0.2587890625, 0.4462890625};
  // Seventeen direction integers give multiples of 1/131072, the first coordinate being
  // 3473/131072. The literals cut to sixteen digits still round to the exact double, so they too
  // can be compared with EXPECT_EQ.
  const std::array<double, 64> at123456{
      0.02649688720703125, 0.18274688720703125, 0.30725860595703125, 0.45030975341796875,
      0.16918182373046875, 0.20325469970703125, 0.7158279418945312,  0.46405792236328125,
      0.7064590454101562,  0.24906158447265625, 0.49910736083984375, 0.7811813354492188,
      0.5519790649414062,  0.28044891357421875, 0.7633438110351562,  0.6613693237304688,
      0.5713119506835938,  0.37165069580078125, 0.8820114135742188,  0.15715789794921875,
      0.11809539794921875, 0.6029281616210938,  0.46646881103515625, 0.49695587158203125,
      0.7451248168945312,  0.5244522094726562,  0.8618545532226562,  0.44878387451171875,
      0.7334213256835938,  0.32524871826171875, 0.6743240356445312,  0.07570648193359375,
      0.26309967041015625, 0.05896759033203125, 0.01259613037109375, 0.40224456787109375,
      0.18865203857421875, 0.46765899658203125, 0.22205352783203125, 0.37097930908203125,
      0.7939529418945312,  0.11426544189453125, 0.9223709106445312,  0.36280059814453125,
      0.7612380981445312,  0.6743240356445312,  0.9452285766601562,  0.7771377563476562,
      0.7170181274414062,  0.16037750244140625, 0.26023101806640625, 0.6339492797851562,
      0.13437652587890625, 0.20285797119140625, 0.9621047973632812,  0.00296783447265625,
      0.9797897338867188,  0.03278350830078125, 0.7846603393554688,  0.39513397216796875,
      0.48719024658203125, 0.5408248901367188,  0.6845779418945312,  0.9521408081054688};
  const std::vector<double> point1000 = pointOf(1000);
  const std::vector<double> point123456 = pointOf(123456);
  for (std::size_t d = 0; d < 64; ++d) {
    EXPECT_EQ(point1000[d], at1000[d]) << "dimension " << d + 1;
    EXPECT_EQ(point123456[d], at123456[d]) << "dimension " << d + 1;
  }
}

TEST(SobolSequenceTest, FewerDimensionsAreTheLeadingCoordinates) {
  SobolSequence sobol(5);
  // Row 0 of a fresh sequence is point 1, so row 999 is point 1000, the one pointOf(1000) ends on.
  // A coordinate must not depend on how many dimensions were asked for.
  const DesignPoints points = sobol.take(1000);
  const std::vector<double> full = pointOf(1000);
  // The shape is asserted first, because the loop below reads row 999 and column 4.
  ASSERT_EQ(points.rows(), 1000u);
  ASSERT_EQ(points.dimensions(), 5u);
  for (std::size_t d = 0; d < 5; ++d) EXPECT_EQ(points.at(999, d), full[d]);
}

TEST(SobolSequenceTest, TakeContinuesWhereNextLeftOff) {
  SobolSequence stepped(3);
  SobolSequence taken(3);
  std::array<double, 3> point{};
  // Both sequences move past point 1, one call each. The four rows of take must then be points 2
  // to 5; a take that began again at the start, or skipped a point, would differ in its first row.
  stepped.next(point);
  taken.next(point);
  const DesignPoints rest = taken.take(4);
  for (std::size_t r = 0; r < 4; ++r) {
    stepped.next(point);
    for (std::size_t d = 0; d < 3; ++d) EXPECT_EQ(rest.at(r, d), point[d]);
  }
}

TEST(SobolSequenceTest, RejectsDimensionsOutsideTheTable) {
  // 0 and 65 lie just outside the accepted range and 64 is its upper end, so a bound that is off
  // by one at the top fails here.
  EXPECT_THROW(SobolSequence(0), std::invalid_argument);
  EXPECT_THROW(SobolSequence(65), std::invalid_argument);
  EXPECT_NO_THROW(SobolSequence(64));
}

}  // namespace
}  // namespace quillmere
