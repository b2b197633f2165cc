// The property-rights game: one member of a pair with a Grabber owns the resource.
#pragma once

#include "model/CGroup.h"
#include "model/Random.h"

namespace quillmere {

struct PassRoster;
struct Pairing;

void playPropertyGame(CGroup& group, const PassRoster& roster, const Pairing& pairing, Random& rng);
void playPropertyGame(CGroup& group, Random& rng);

}  // namespace quillmere
