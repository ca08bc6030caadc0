#include "maze/world.h"

#include <memory>

// Rebuilt in place, as the machine is: the browser's small stack never
// holds a second copy of the record.
void worldReset() {
    std::destroy_at(&world);
    std::construct_at(&world);
}
