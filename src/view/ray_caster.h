#pragma once
// Called by drawFrame for columns 0..319, and by the tests for any of them:
// paints screen columns first .. first + count - 1 of the drawing page,
// each from the bottom up, and the rows above what it paints from the
// background page, so that the whole column is written.
void castColumns(int first, int count);
inline void castColumn(int c) { castColumns(c, 1); }
