// The invoice file as its only peer, the exchange system, sees it: the schema (through
// xmllint) and the computation rules that the schema cannot express.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace testsupport {

// The rules the file breaks, each named once with its first case, e.g. "imposta: riepilogo 1";
// empty when the file passes. The names: "aliquota" (a rate given as a fraction), "natura"
// (natura missing at rate 0 or given above 0), "natura generica" (N2, N3, N6), "prezzo totale",
// "imposta", "imponibile", "riepilogo mancante", "ritenuta", "split payment".
QStringList regolescambio(const QByteArray& fattura);

// xmllint's complaints about the file against the official schema, "" when it is valid. Fails
// the calling test when xmllint cannot be run.
QString validaschema(const QString& percorso);

} // namespace testsupport
