#include "controls/controls_state.h"

#include <memory>

// Rebuilt in place, as the machine is: the browser's small stack never
// holds a second copy of the record.
void controlsReset() {
    std::destroy_at(&controls);
    std::construct_at(&controls);
}
