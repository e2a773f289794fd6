/*
 * Turns the plain data of a document into the forms the archives and the print need: number,
 * counter and layout keys, the sales registration and the stored record. These functions depend on
 * the kind and share no state. The data hold amounts as typed text; the registration passes that
 * text on, while the record converts it to doubles.
 */
#include "documents/documento.h"

#include "common/date.h"

QString nomecasellalinea(const QString& colonna, int n) {
    return colonna + QStringLiteral(" riga ") + QString::number(n);
}

bool registrabile(TipoDocumento tipo) {
    return tipo == TipoDocumento::Fattura || tipo == TipoDocumento::NotaCredito;
}

QString numerodocumento(const DatiDocumento& d) {
    if (d.tipo == TipoDocumento::Ddt) return QString();
    // The series flag counts for invoices and credit notes alone; a proforma with sezionale set
    // still takes the ordinary form of the number.
    return numeromemorizzato(d.numero, registrabile(d.tipo) && d.sezionale);
}

QString tipostampa(TipoDocumento tipo) {
    switch (tipo) {
    case TipoDocumento::Fattura:
        return QStringLiteral("fv");
    case TipoDocumento::NotaCredito:
        return QStringLiteral("nc");
    case TipoDocumento::Proforma:
        return QStringLiteral("fp");
    case TipoDocumento::Ddt:
        break;
    }
    return QStringLiteral("bv");
}

QString contatoreserie(TipoDocumento tipo, bool sezionale) {
    // Invoices and credit notes share a counter, so their numbers run in one sequence within a
    // series.
    if (registrabile(tipo)) return sezionale ? QStringLiteral("fv2") : QStringLiteral("fv1");
    if (tipo == TipoDocumento::Proforma) return QStringLiteral("fp");
    return QString();
}

QString chiavemodulodocumento(TipoDocumento tipo) {
    if (tipo == TipoDocumento::Ddt) return QString();
    // The enum's values are part of the stored key: NotaCredito is 2 and gives "mod2". Renumbering
    // the kinds would lose the layouts remembered so far.
    return QStringLiteral("mod") + QString::number(static_cast<int>(tipo));
}

FatturaVendita fatturadadocumento(const DatiDocumento& d) {
    FatturaVendita f;
    f.dataregistrazione = d.data;
    f.datadocumento = d.data;
    f.numero = d.numero;
    f.cliente = d.cliente;
    f.totale = d.totale;
    f.totaleiva = d.totaleiva;
    f.righe = d.righe;
    f.splitpayment = d.splitpayment;
    f.sezionale = d.sezionale;
    // A credit note differs from an invoice here by this flag; its amounts are passed on with the
    // sign they have in the boxes.
    f.notacredito = d.tipo == TipoDocumento::NotaCredito;
    // A collection is passed on for an invoice alone, even if the flag was left set under another
    // kind.
    f.incasso = d.tipo == TipoDocumento::Fattura && d.incasso;
    f.contanti = d.contanti;
    f.testobanca = d.testobanca;
    f.banca = d.banca;
    return f;
}

namespace {

// A line's kind as the record keeps it: fifty of them a document, each a text of its own
// unless it shares one of these.
QString generelinea(int genere) {
    switch (genere) {
    case 0:
        return QStringLiteral("0");
    case 1:
        return QStringLiteral("1");
    }
    // A line with no kind arrives as -1 and is stored as "-1"; when the record is loaded again,
    // anything but "1" is shown as "Compenso".
    return QString::number(genere);
}

} // namespace

RecXx recorddocumento(const DatiDocumento& d, const QString& cliente, const QString& pagamento) {
    const auto importo = [](const QString& testo) { return importocasella(testo).adouble(); };
    RecXx x;
    const QString numero = numerodocumento(d);
    const QString data = dataaaaammgg(d.data);
    // One pair of number and date is filled, according to the kind, and the other pairs keep the
    // record's initial values. A delivery note fills none, so its date is not stored either.
    switch (d.tipo) {
    case TipoDocumento::Fattura:
        x.numero_fattura = numero;
        x.data_fattura = data;
        break;
    case TipoDocumento::NotaCredito:
        x.numero_nota_credito = numero;
        x.data_nota_credito = data;
        break;
    case TipoDocumento::Proforma:
        x.numero_proforma = numero;
        x.data_proforma = data;
        break;
    case TipoDocumento::Ddt:
        break;
    }
    x.cliente = cliente;
    x.split_payment = d.splitpayment ? 1 : 0;
    x.sezionale = d.sezionale ? 1 : 0;
    for (int n = 1; n <= lineedocumento; ++n) {
        const LineaTesto& l = d.linee[static_cast<size_t>(n - 1)];
        // The record's lines are counted from 1 and those of the data from 0: linee[0] goes to
        // righe_descrizione[1].
        const auto i = static_cast<size_t>(n);
        x.righe_descrizione[i] = l.descrizione;
        x.righe_importo[i] = importo(l.importo);
        x.righe_tipo[i] = generelinea(l.genere);
    }
    // Fields 24 to 43: account, taxable or base, VAT code and VAT of rows 0 to 4.
    using Testo = QString RecXx::*;
    using Numero = double RecXx::*;
    // Pointers to members let one loop fill fields that are not an array in the record. The four
    // tables must keep the same row order and have at least righeimporti entries, or the loop
    // below would run past their end.
    const Testo conti[] = {&RecXx::conto0, &RecXx::conto1, &RecXx::conto2, &RecXx::conto3,
                           &RecXx::conto4};
    const Numero imponibili[] = {&RecXx::imponibile0, &RecXx::imponibile1, &RecXx::imponibile2,
                                 &RecXx::imponibile3, &RecXx::imponibile4};
    const Testo codici[] = {&RecXx::codice_iva0, &RecXx::codice_iva1, &RecXx::codice_iva2,
                            &RecXx::codice_iva3, &RecXx::codice_iva4};
    const Numero iva[] = {&RecXx::iva0, &RecXx::iva1, &RecXx::iva2, &RecXx::iva3, &RecXx::iva4};
    const auto& r = d.righe;
    for (size_t k = 0; k < righeimporti; ++k) {
        x.*conti[k] = r[k].conto;
        x.*imponibili[k] = importo(r[k].imponibile);
        x.*codici[k] = r[k].codiceiva;
        x.*iva[k] = importo(r[k].iva);
    }
    // The numbers in the names are one apart: row RigaCassa1 goes to the fields ending in cassa2
    // and RigaCassa2 to those ending in cassa3. The loading of a stored document relies on the
    // same pairing.
    x.percentuale_cassa2 = importo(r[RigaCassa1].percentuale);
    x.percentuale_cassa3 = importo(r[RigaCassa2].percentuale);
    x.percentuale_ritenuta = importo(r[RigaRitenuta].percentuale);
    x.importo_cassa2 = importo(r[RigaCassa1].importo);
    x.importo_cassa3 = importo(r[RigaCassa2].importo);
    x.importo_ritenuta = importo(r[RigaRitenuta].importo);
    x.totale_documento = importo(d.totale);
    x.modulo = d.modulo;
    x.pagamento = pagamento;
    return x;
}
