// Assimilation: conformist choice among the conqueror's members, then imitation.
#include "model/Assimilation.h"

#include <cassert>

#include "model/StrategyUpdating.h"

namespace quillmere {

void assimilateDefeated(GroupArray& groups, std::int32_t defeated, std::int32_t groupSize,
                        CGroup& mergedGroup, Random& rng) {
  assert(2 * groupSize <= kMemberSlots);
  const CGroup& conqueror = groups[groups[defeated].conqueror];
  CGroup& group = groups[defeated];

  CAgent scratch[kMemberSlots];
  for (std::int32_t i = 0; i < groupSize; ++i) scratch[i] = conqueror.copyAgent(i);
  for (std::int32_t i = 0; i < groupSize; ++i) scratch[groupSize + i] = group.copyAgent(i);
  mergedGroup.loadAgents(scratch, 2 * groupSize);
  // The scratch group is built without parameters; every group of a run holds the same.
  mergedGroup.conformism = group.conformism;
  mergedGroup.baseLine = group.baseLine;

  updateFromConqueror(mergedGroup, rng);

  for (std::int32_t i = 0; i < groupSize; ++i) scratch[i] = mergedGroup.copyAgent(groupSize + i);
  group.loadAgents(scratch, groupSize);
}

void updateFromConqueror(CGroup& merged, Random& rng) {
  const std::int32_t h = merged.size / 2;
  auto& members = merged.agents;
  for (std::int32_t i = 0; i < h; ++i) {
    members[h + i].payoff = members[h + i].payoff + merged.baseLine;
  }
  StrategyLists lists;
  for (std::int32_t i = 0; i < h; ++i) lists.append(members[i].strategy, i);
  merged.freqGrabber = static_cast<double>(lists.count[Grabber]) / h;
  merged.freqSharer = static_cast<double>(lists.count[Sharer]) / h;
  merged.freqPunisher = static_cast<double>(lists.count[Punisher]) / h;

  const ConformistChoice choice = conformistChoice(merged.freqGrabber, merged.freqSharer,
                                                   merged.freqPunisher, merged.conformism);
  for (std::int32_t i = 0; i < h; ++i) {
    CAgent& member = members[h + i];
    member.partner = chooseModel(choice, lists, member.strategy, h + i, rng);
  }
  for (std::int32_t i = 0; i < h; ++i) {
    CAgent& member = members[h + i];
    const CAgent& model = members[member.partner];
    if (imitates(member, member.partner == h + i, model, rng)) member.strategy = model.strategy;
  }
}

}  // namespace quillmere
