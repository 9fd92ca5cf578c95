// Steps of the star operations that the ring and star operations bring; until then they change nothing.

#include "design/Pattern.h"

void CPattern::MirrorSharedStarBeads(int) {}
