// The certification worked out by hand: a studio with two recipients, a person and a company.
#pragma once

#include "support/recordtelematico.h"
#include "withholding/certificazione.h"

#include <QByteArray>

namespace esempiocu {

// A row of the recipient list as the fields give it: 44 cells, the named ones filled.
inline QStringList riga(std::initializer_list<std::pair<int, const char*>> celle) {
    // Every cell starts as a null string, so a cell left out of the list stays empty and the pairs
    // may come in any order. An index must be below colonnecertificazione, as r[colonna] writes
    // into the list and does not lengthen it.
    QStringList r;
    for (int i = 0; i < colonnecertificazione; ++i)
        r << QString();
    for (const auto& [colonna, testo] : celle)
        r[colonna] = QString::fromUtf8(testo);
    return r;
}

// The person: surname and name in separate cells, then sex, date and place of birth. The code in
// cell 20 is padded to two characters, "A " beside the company's "L1". Cell 28 is a fifth of cell
// 27: 200,00 on 1000,00.
inline QStringList rossi() {
    return riga({{0, "RSSMRA45C12F205C"},
                 {1, "ROSSI"},
                 {2, "MARIO"},
                 {3, "M"},
                 {4, "12/03/1945"},
                 {5, "MILANO"},
                 {6, "MI"},
                 {20, "A "},
                 {21, " "},
                 {22, " "},
                 {23, "1000,00"},
                 {27, "1000,00"},
                 {28, "200,00"}});
}

// The company fills cell 1 only with its name and leaves cells 2 and 4 to 6 empty; cell 3 holds a
// blank, not an empty string.
inline QStringList bianchi() {
    return riga({{0, "00618280499"},
                 {1, "BIANCHI SRL"},
                 {3, " "},
                 {20, "L1"},
                 {21, " "},
                 {22, " "},
                 {23, "500,00"},
                 {27, "500,00"},
                 {28, "100,00"}});
}

inline DatiCertificazione dati() {
    DatiCertificazione d;
    d.text1 = QStringLiteral("01404480202");
    d.text3 = QStringLiteral("Studio Rossi & Associati");
    d.Text4 = QStringLiteral("Roma");
    d.Text5 = QStringLiteral("RM");
    d.Text6 = QStringLiteral("00100");
    d.Text8 = QStringLiteral("Via Nazionale 10");
    d.Text9a = QStringLiteral("0612345678");
    d.Text9b = QStringLiteral("info@rossi.it");
    d.Text8A = QStringLiteral("691000");
    d.Text601 = QStringLiteral("MRTNTN23M02D969P");
    d.Combo601 = QStringLiteral("01 Rappresentante legale");
    d.Text605 = QStringLiteral("Martini");
    d.Text606 = QStringLiteral("Antonio");
    d.text9 = QStringLiteral("__/__/____");
    d.Text9x = QStringLiteral("28/02/2016");
    // The order of the rows matters to whoever indexes them: the person is row 0, the company row
    // 1.
    d.XPLV1 = {rossi(), bianchi()};
    return d;
}

using testsupport::blanchi;
using testsupport::colonne;

} // namespace esempiocu
