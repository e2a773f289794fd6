// The lines of section RE of the income tax return, as the chart of accounts ties mastri to them.
#pragma once

// Fills codiciquadrore and descrizioniquadrore: revenue lines at 2..5, cost lines at 7..19,
// 6 empty.
void riempiquadrore();
