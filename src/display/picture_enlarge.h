// A picture made larger by a whole number, each dot a square block of
// pixels (nearest neighbour): for pictures to be looked at, as large as a
// page or a software centre shows them, with every edge as crisp as on
// the screen.
#pragma once
#include "display/picture.h"

// Called by irrgarten-shot --enlarge: picture, factor times as wide and as
// high (factor >= 1).
Picture enlargedPicture(const Picture& picture, int factor);
