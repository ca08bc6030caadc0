#pragma once
// Called by drawFrame for c = 0..319: paints screen column c of the drawing
// page from the bottom up.
void castColumn(int c);
