// Assimilation: conformist choice among the conqueror's members, then imitation.
#include "model/Assimilation.h"

#include <cassert>

#include "model/Select.h"
#include "model/StrategyUpdating.h"

namespace quillmere {

// The merged population is the conqueror's members 0 .. H-1 followed by the defeated
// members as H .. 2H-1. Only the defeated side changes, and its records travel there and
// back whole, so it is worked on where it stands; the models are read from the conqueror.
// The defeated members end with the same strategies, payoffs and merged model indices.
void assimilateDefeated(GroupArray& groups, std::int32_t defeated,
                        const ModelParameters& parameters, CGroup& mergedGroup, Random& rng) {
  const std::int32_t groupSize = parameters.groupSize;
  assert(2 * groupSize <= kMemberSlots);
  CGroup& group = groups[defeated];
  const CGroup& conqueror = groups[group.conqueror];
  assert(&conqueror != &group);  // a group that beat itself is a winner, never assimilated
  const std::int32_t h = groupSize;
  auto& members = group.agents;

  group.addToPayoffs(h, parameters.baseLine);
  const StrategyLists lists(conqueror, h);
  mergedGroup.freqGrabber = static_cast<double>(lists.count[Grabber]) / h;
  mergedGroup.freqSharer = static_cast<double>(lists.count[Sharer]) / h;
  mergedGroup.freqPunisher = static_cast<double>(lists.count[Punisher]) / h;

  const ConformistChoice choice = conformistChoice(mergedGroup.freqGrabber, mergedGroup.freqSharer,
                                                   mergedGroup.freqPunisher, parameters.conformism);
  chooseModels(choice, lists, members.data(), h, h, rng);
  // The models never change in this pass, so adoptions are written at once.
  Draws draws(rng, h);
  for (std::int32_t i = 0; i < h; ++i) {
    CAgent& member = members[i];
    const bool isSelf = member.partner == h + i;
    // A member that is its own model compares with nobody; any conqueror's slot will do.
    const CAgent& model = conqueror.agents[selectIf(isSelf, 0, member.partner)];
    const bool adopts = imitates(member, isSelf, model, draws);
    member.strategy = selectIf(adopts, model.strategy, member.strategy);
  }
}

}  // namespace quillmere
