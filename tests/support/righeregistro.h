// Register rows as the registration windows leave them, written straight into "iv" and "ia"
// (the registration windows are not needed to test the prints).
#pragma once

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/contatori.h"
#include "common/date.h"
#include "common/rec_iva.h"

#include <QString>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& testo, std::ostream* os) {
    *os << '"' << testo.toStdString() << '"';
}

namespace testregistri {

// Report columns: n blanks, a text right-aligned in n, a text left-aligned in n.
inline QString b(int n) {
    return QString(n, QLatin1Char(' '));
}
inline QString d(const char* t, int n) {
    return QString::fromUtf8(t).rightJustified(n);
}
inline QString s(const char* t, int n) {
    return QString::fromUtf8(t).leftJustified(n);
}

// A sales row: number "00001" (or "2" and four digits), dates "dd/mm/yyyy".
inline RecIv vendita(const char* numero, const char* datareg, const char* cliente,
                     double imponibile, const char* codice, const char* aliquota, double iva,
                     double totale, const char* conto = "") {
    RecIv r;
    r.numero_documento = QString::fromLatin1(numero);
    r.data_registrazione = QString::fromLatin1(datareg);
    r.data_documento = r.data_registrazione;
    r.mese = r.data_registrazione.mid(3, 2);
    r.cliente = QString::fromLatin1(cliente);
    r.imponibile = imponibile;
    r.codice_iva = QString::fromLatin1(codice);
    r.aliquota = QString::fromLatin1(aliquota);
    r.iva = iva;
    r.totale_documento = totale;
    r.conto = QString::fromLatin1(conto);
    r.data_numero = dataaaaammgg(r.data_registrazione) + r.numero_documento;
    return r;
}

// A purchase row: protocol "00012", the supplier's document number and date.
inline RecIa acquisto(const char* protocollo, const char* datareg, const char* numero,
                      const char* datadoc, const char* fornitore, double imponibile,
                      const char* codice, const char* aliquota, double iva, double totale,
                      const char* conto = "") {
    RecIa r;
    r.protocollo = QString::fromLatin1(protocollo);
    r.data_registrazione = QString::fromLatin1(datareg);
    r.mese = r.data_registrazione.mid(3, 2);
    r.numero_documento = QString::fromLatin1(numero);
    r.data_documento = QString::fromLatin1(datadoc);
    r.fornitore = QString::fromLatin1(fornitore);
    r.imponibile = imponibile;
    r.codice_iva = QString::fromLatin1(codice);
    r.aliquota = QString::fromLatin1(aliquota);
    r.iva = iva;
    r.totale_documento = totale;
    r.conto = QString::fromLatin1(conto);
    r.data_protocollo = dataaaaammgg(r.data_registrazione) + r.protocollo;
    return r;
}

// The non-deductible VAT posted by the second step of a purchase registration: no protocol,
// supplier or code, its amount in field 11, read in the place of its invoice.
inline RecIa postazioneindetraibile(const RecIa& fattura, const char* causale, double importo,
                                    const char* conto = "") {
    RecIa r;
    r.mese = fattura.mese;
    r.data_registrazione = fattura.data_registrazione;
    r.causale = QString::fromUtf8(causale);
    r.importo_indetraibile = importo;
    r.totale_documento = fattura.totale_documento;
    r.conto = QString::fromLatin1(conto);
    r.data_protocollo = fattura.data_protocollo;
    r.numero_registrazione = fattura.numero_registrazione;
    return r;
}

// Writes the rows under keys " 1", " 2" ... after those already there.
class Scrittore {
public:
    void operator()(RecIv r) {
        apriiv();
        ASSERT_EQ(scrivirecord(hiv, chiavebianco(++chiave_), r, vmx::PutInsert), 0);
        chiudiiv();
    }
    void operator()(RecIa r) {
        apriia();
        ASSERT_EQ(scrivirecord(hia, chiavebianco(++chiave_), r, vmx::PutInsert), 0);
        chiudiia();
    }

private:
    int chiave_ = 0;
};

} // namespace testregistri
