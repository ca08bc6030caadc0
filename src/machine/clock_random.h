// The time of day and the random sequence.
#pragma once
#include <cstdint>

#include "machine/machine_state.h"

// Called by the carving (seed) and the joystick frame timer: seconds since
// local midnight in single precision, in steps of 1/100 s.
float clockSeconds();

// Called by the carving and the entrance/exit tie-break: advances the
// generator, 0 <= r < 1.
float randomUnit();

// Called once by the carving with clockSeconds(): sets bits 8..23 of the
// state from the value widened to a double; does not advance.
void seedRandom(float value);
