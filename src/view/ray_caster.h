#pragma once
// Called by drawFrame for c = 0..319: paints screen column c of the drawing
// page from the bottom up, and the rows above what it paints from the
// background page, so that the whole column is written.
void castColumn(int c);
