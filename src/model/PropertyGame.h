// The property-rights game: one member of a pair with a Grabber owns the resource.
#pragma once

#include "model/CGroup.h"
#include "model/Random.h"

namespace quillmere {

struct PassRoster;
struct Pairing;

// One pass of games over the pairs of a pairing, which has marked every member handled.
void playPropertyGame(CGroup& group, const PassRoster& roster, const Pairing& pairing, Random& rng);
// One pass over the pairs the partner fields describe; every member ends handled.
void playPropertyGame(CGroup& group, Random& rng);

}  // namespace quillmere
