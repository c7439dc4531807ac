// The generation step as the rule is written, cell by cell.
#include "literal_step.h"

// Counts the live cells in the 3 x 3 x 3 block around each cell, itself included, and collects the
// new states in a separate array, since writing them in place would change the counts of cells
// still to come.
void literalStep(OpenDomain &d)
{
    int worldbis[OpenDomain::n][OpenDomain::n][OpenDomain::n] = {};
    for (int i = 0; i < d.rows; ++i) {
        for (int j = 0; j < d.lines; ++j) {
            for (int k = 0; k < d.rolines; ++k) {
                int nbc = 0;
                for (int l = i - 1; l <= i + 1; ++l) {
                    for (int m = j - 1; m <= j + 1; ++m) {
                        for (int n = k - 1; n <= k + 1; ++n) {
                            // Positions outside the box count as dead, and the bounds are tested
                            // before the world is read.
                            if (l >= 0 && l < d.rows && m >= 0 && m < d.lines && n >= 0 &&
                                n < d.rolines && d.world[l][m][n] != 0) {
                                ++nbc;
                            }
                        }
                    }
                }
                // Birth goes first and ignores the old state. With birth 4..4 and survival 3..4, a
                // count of 4 gives a live cell, 3 keeps the cell as it was, and 5 clears it.
                if (d.borningMin <= nbc && nbc <= d.borningMax) {
                    worldbis[i][j][k] = 1;
                } else if (d.survivingMin <= nbc && nbc <= d.survivingMax) {
                    worldbis[i][j][k] = d.world[i][j][k] != 0 ? 1 : 0;
                } else {
                    worldbis[i][j][k] = 0;
                }
            }
        }
    }
    for (int i = 0; i < d.rows; ++i) {
        for (int j = 0; j < d.lines; ++j) {
            for (int k = 0; k < d.rolines; ++k) {
                d.world[i][j][k] = worldbis[i][j][k];
            }
        }
    }
}
