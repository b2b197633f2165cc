// The property-rights game: one member of a pair with a Grabber owns the resource.
#pragma once

#include "model/CGroup.h"
#include "model/PassRoster.h"
#include "model/Random.h"
#include "model/games/Pairing.h"

namespace quillmere {

// One pass over the pairs of a pairing; the roster holds the group's current strategies.
void playPropertyGame(CGroup& group, const PassRoster& roster, const Pairing& pairing, Random& rng);

}  // namespace quillmere
