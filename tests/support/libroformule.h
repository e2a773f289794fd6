#pragma once

#include "support/librixls.h"

namespace testsupport {

// An old workbook (.xls) whose sheet "Formule" has formulas that keep their last values, as the
// programs that compute them write it: xlwt writes the formulas, and their results are put in
// its records. Column B: 6, "Città", true, #DIV/0! and a text result whose text is missing.
// primavuoto puts an empty sheet "Vuoto" before it.
inline bool libroformule(const QString& percorso, bool primavuoto = false) {
    const QString script = QStringLiteral(R"(
import sys, struct, xlwt
from xlwt import Cell
risultati = {
    (0, 1): ('n', 6.0), (1, 1): ('s', 'Città'), (2, 1): ('b', 1), (3, 1): ('e', 0x07),
    (4, 1): ('x', None),
}
scrivi = Cell.FormulaCell.get_biff_data
def conrisultato(self):
    d = bytearray(scrivi(self))
    genere, v = risultati[(self.rowx, self.colx)]
    if genere == 'n': d[10:18] = struct.pack('<d', v)
    else: d[10:18] = bytes([{'s': 0, 'b': 1, 'e': 2, 'x': 0}[genere], 0, v if genere in 'be' else 0, 0, 0, 0, 0xFF, 0xFF])
    if genere == 's':
        t = v.encode('utf-16-le')
        d += struct.pack('<HHHB', 0x0207, 3 + len(t), len(v), 1) + t
    return bytes(d)
Cell.FormulaCell.get_biff_data = conrisultato
w = xlwt.Workbook()
if sys.argv[2] == '1': w.add_sheet('Vuoto')
s = w.add_sheet('Formule')
s.write(0, 0, 2)
for r in range(5): s.write(r, 1, xlwt.Formula('A1*3'))
w.save(sys.argv[1])
)");
    return scrivixlwt(script, {percorso, primavuoto ? "1" : "0"});
}

} // namespace testsupport
