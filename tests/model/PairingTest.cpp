// The pairs a pass plays: as the pairing draws them, and as the step-by-step partner fields
// tell them.
#include <gtest/gtest.h>

#include <vector>

#include "StepByStepPairing.h"
#include "model/games/Pairing.h"

namespace quillmere {
namespace {

std::vector<std::int32_t> firstPlayers(const Pairing& pairing) {
  return {pairing.firstPlayers, pairing.firstPlayers + pairing.count};
}

std::vector<std::int32_t> secondPlayers(const Pairing& pairing) {
  return {pairing.secondPlayers, pairing.secondPlayers + pairing.count};
}

TEST(PairingTest, PairingGivesThePairsThePartnerFieldsDescribe) {
  Random rng(2024);
  for (const std::int32_t size : {2, 3, 4, 20, 21, 50, 64, 100}) {
    CGroup group(0, size);
    const Pairing made = test::pairMembers(group, rng);
    const Pairing listed = test::listPairs(group);
    EXPECT_EQ(firstPlayers(made), firstPlayers(listed)) << "size " << size;
    EXPECT_EQ(secondPlayers(made), secondPlayers(listed)) << "size " << size;
    EXPECT_EQ(made.count, (size + 1) / 2) << "size " << size;
  }
}

// Partners that are not mutual: each member not yet marked plays, and marks its partner.
TEST(PairingTest, PartnersThatAreNotMutualFollowTheMarks) {
  CGroup group(0, 4);
  const std::int32_t partners[] = {1, 2, 0, 3};
  for (std::int32_t i = 0; i < 4; ++i) group.agents[i].partner = partners[i];
  const Pairing listed = test::listPairs(group);
  EXPECT_EQ(firstPlayers(listed), (std::vector<std::int32_t>{0, 2, 3}));
  EXPECT_EQ(secondPlayers(listed), (std::vector<std::int32_t>{1, 0, 3}));
}

}  // namespace
}  // namespace quillmere
