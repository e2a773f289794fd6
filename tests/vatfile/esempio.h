// The communication worked out by hand: a natural person with a few rows in four lists.
#pragma once

#include "support/recordtelematico.h"
#include "vatfile/comunicazione.h"

#include <QByteArray>

namespace esempio {

// Builds the input afresh at each call, so a test may clear or refill lists without touching
// another test. Codes and names are in lower or mixed case on purpose: the printout tests expect
// them in capitals, "mrtntn23m02d969p" as MRTNTN23M02D969P.
inline DatiComunicazione dati() {
    DatiComunicazione d;
    d.text1 = QStringLiteral("mrtntn23m02d969p");
    d.text2 = QStringLiteral("01404480202");
    d.text1xx = QStringLiteral("691000");
    d.Text9a = QStringLiteral("0612345678");
    d.Text9b = QStringLiteral("studio@esempio.it");
    d.Option1 = false;
    d.text500 = QStringLiteral("Martini");
    d.text501 = QStringLiteral("Antonio");
    d.Combo500 = QStringLiteral("M");
    d.text502 = QStringLiteral("02/08/1923");
    d.text503 = QStringLiteral("Genova");
    d.text504 = QStringLiteral("ge");
    d.text10 = QStringLiteral("2015");
    // The first row has a VAT number and no tax code, the second the reverse. The second also
    // carries the seven-digit amount, printed as 1.000.000, and a rental choice of which the page
    // shows just the leading C.
    d.XPLV1 = {
        {QStringLiteral("Cliente Uno"), QStringLiteral("00618280499"), QString(),
         QStringLiteral("05/03/2015"), QStringLiteral("12/a"), QStringLiteral("1500"),
         QStringLiteral("330")},
        {QStringLiteral("Rossi Mario"), QString(), QStringLiteral("rssmra45c12f205c"),
         QStringLiteral("31/12/2015"), QStringLiteral("13"), QStringLiteral("1000000"),
         QStringLiteral("220000"), QStringLiteral("X"), QStringLiteral("x"),
         QStringLiteral("C - Altri veicoli")},
    };
    // RIEPILOGATIVO stands where a VAT number would, which makes this the summary row.
    d.FXPLV1 = {{QStringLiteral("Fornitori vari"), QStringLiteral("RIEPILOGATIVO"),
                 QStringLiteral("10/01/2015"), QStringLiteral("250"), QStringLiteral("55"),
                 QString(), QStringLiteral("X")}};
    d.XPLV7 = {{QStringLiteral(" "), QStringLiteral("cntchr83t41d969d"),
                QStringLiteral("20/06/2015"), QStringLiteral("1200")}};
    // The surname has 18 letters, enough to need a continuation in the file; the printout must
    // join the two pieces again.
    d.XPLV8 = {{QStringLiteral(" "), QString(), QString(), QString(),
                QStringLiteral("Wolfeschlegelstein"), QStringLiteral("Hubert"),
                QStringLiteral("01/01/1970"), QStringLiteral("Berlino"), QStringLiteral("EE"),
                QStringLiteral("094"), QStringLiteral("15/09/2015"), QStringLiteral("inv-7"),
                QStringLiteral("800"), QStringLiteral("0")}};
    return d;
}

using testsupport::blanchi;
using testsupport::colonne;

} // namespace esempio
