/*
 * Posts the non-deductible VAT of a registered purchase as a further row of the "ia" archive,
 * linked to that purchase. The offer adds up the amount and suggests an account, and the last
 * description used is read back from a small file. On confirmation registraindetraibile checks the
 * fields and the account, then takes the lock, opens the archive and starts a transaction, in that
 * order. Inside it scriviindetraibile draws a number and writes the row, and the description is
 * saved after the commit.
 */
#include "purchasereg/indetraibile.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/contatori.h"
#include "common/date.h"
#include "common/errori.h"
#include "common/filesicuro.h"
#include "common/importi.h"
#include "common/messaggio.h"
#include "common/rec_conti.h"
#include "common/rec_installazione.h"
#include "common/rec_iva.h"
#include "common/shared.h"
#include "common/validita.h"

#include <QApplication>
#include <QFile>
#include <QTextStream>

namespace {

const QString filecausale = QStringLiteral("des.dat");

// An empty or unreadable amount counts as zero, so the sums below need no special case.
Importo valore(const QString& testo) {
    return leggiimporto(testo).value_or(Importo());
}

// Sets the field alone; the outcome keeps the default of its type.
RisultatoIndetraibile rifiuto(const QString& testo, CampoIndetraibile campo) {
    QApplication::beep();
    messaggio(testo, 48, QString());
    RisultatoIndetraibile r;
    r.campo = campo;
    return r;
}

void scrivicausale(const QString& causale) {
    // The posting stands whether or not the description can be kept.
    salvacontenuto(cartelladati + filecausale, (causale + QLatin1Char('\n')).toUtf8());
}

} // namespace

OffertaIndetraibile offertaindetraibile(const FatturaAcquisto& fattura) {
    OffertaIndetraibile offerta;
    for (const RigaAcquisto& riga : fattura.righe) {
        RecCiva codice;
        // A row is passed over when it has no code, when its code cannot be read or when the code
        // is fully deductible. The order matters: codice is looked at only after a successful
        // read.
        if (riga.codiceiva.isEmpty() ||
            leggirecord(hciva, 1, vmx::ModeEqual, riga.codiceiva, codice) != 0 ||
            codice.indetraibile <= 0)
            continue;
        // The row's whole VAT is added, whatever the positive value of codice.indetraibile. Rows
        // of 22,00 and 10,00 under such codes and 5,00 under a deductible one offer 32,00.
        offerta.importo += valore(riga.iva);
        // The suggestion is the first account found among the rows counted, not among the
        // invoice's rows in general.
        if (offerta.conto.isEmpty()) offerta.conto = riga.conto;
    }
    return offerta;
}

QString causaleindetraibile() {
    QFile file(cartelladati + filecausale);
    // A file that cannot be opened, as before the first posting, gives an empty description and no
    // message.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return QString();
    QTextStream flusso(&file);
    return flusso.readLine();
}

// Must run inside an open transaction, with the "iv" counter locked and "ia" open; it neither
// commits nor rolls back. An empty answer means failure.
QString scriviindetraibile(const FatturaAcquisto& f, const QString& conto, const QString& causale,
                           const Importo& importo, const QString& registrazione,
                           const QString& pagamento) {
    if (!prendicontatore(QStringLiteral("iv"), 244)) return QString();
    // Copied at once because letturapr is shared and a later read could replace it. The record key
    // and the registration number are two written forms of this one value.
    const int32_t numero = letturapr.valore;
    std::vector<Importo> imponibili, iva;
    for (const RigaAcquisto& r : f.righe) {
        imponibili.push_back(valore(r.imponibile));
        iva.push_back(valore(r.iva));
    }
    const TotaliRighe totali = totalirighe(imponibili, iva);
    RecIa& w = scritturaia;
    w = RecIa{};
    w.mese = f.dataregistrazione.mid(3, 2);
    w.data_registrazione = f.dataregistrazione;
    w.importo_indetraibile = importo.adouble();
    w.conto = conto;
    w.causale = causale;
    w.data_protocollo = dataaaaammgg(f.dataregistrazione) + protocollomemorizzato(f.protocollo);
    w.numero_registrazione = chiaveotto(numero);
    // The invoice's own values: it and its posting are revised together.
    w.pagamento_contestuale = pagamento.isEmpty() ? 0.0 : 1.0;
    w.chiave_pp = pagamento;
    w.registrazione_collegata = registrazione;
    w.totale_documento = valore(f.totale).adouble();
    w.totale_imponibile = totali.imponibile.adouble();
    w.totale_iva = totali.iva.adouble();
    statoarchivio = scrivirecord(hia, chiavebianco(numero), w, vmx::PutInsert);
    // aggiungiia receives nothing, so the record has to be in the shared scritturaia; the status
    // it leaves is the one reported and tested.
    if (statoarchivio == vmx::Duplicate) aggiungiia();
    erroriarchivio(OpRegistrazione, 6, 268);
    return statoarchivio == 0 ? chiaveotto(numero) : QString();
}

// The checks that may show a message come before the lock, so a user reading one does not keep
// other workstations waiting.
RisultatoIndetraibile registraindetraibile(const PostaIndetraibile& p) {
    if (p.conto.isEmpty())
        return rifiuto(QStringLiteral("NON E' STATO INSERITO IL CONTO"), CampoIndetraibile::Conto);
    if (p.causale.isEmpty())
        return rifiuto(QStringLiteral("NON E' STATA INSERITA LA CAUSALE"),
                       CampoIndetraibile::Causale);
    // The index answered follows the order of this list: 0 is the account, 1 the amount, 2 the
    // description. The amount maps to Nessuno, so changing the order means changing the mapping
    // below.
    if (const auto campo = campononvalido({{QStringLiteral("Conto"), p.conto, false},
                                           {QStringLiteral("Importo"), p.importo, true},
                                           {QStringLiteral("Causale"), p.causale, false}}))
        return rifiuto(campo->messaggio, campo->indice == 0   ? CampoIndetraibile::Conto
                                         : campo->indice == 2 ? CampoIndetraibile::Causale
                                                              : CampoIndetraibile::Nessuno);
    RecPc voce;
    QString conto;
    const EsitoRicerca letto{leggirecord(hpc, 1, vmx::ModeEqual, p.conto, voce, nullptr, &conto)};
    if (riportaricerca(letto, 1, 236)) {
        RisultatoIndetraibile fallito;
        fallito.esito = EsitoAcquisto::Fallita;
        return fallito;
    }
    // The type is examined only when the entry was found, as voce holds nothing useful otherwise.
    // The posting then uses the text the read put into conto, not the typed one.
    if (!letto.trovata() || voce.tipo != QLatin1String("cc"))
        return rifiuto(QStringLiteral("Il conto \"") + p.conto +
                           QStringLiteral("\" non risulta registrato nel piano dei conti"),
                       CampoIndetraibile::Conto);

    RisultatoIndetraibile risultato;
    // Set in advance so that the early returns in the block below report a failure.
    risultato.esito = EsitoAcquisto::Fallita;
    {
        // The lock is declared first and the transaction last. Destruction runs in reverse, so the
        // transaction ends before the archive is closed, and the lock is released after both.
        BlocchiContatori blocchi;
        if (!blocchi.prendi(QStringLiteral("iv"), 244)) return risultato;
        ArchiviAperti archivi({{apriia, chiudiia}});
        if (!archivi.ok()) return risultato;
        vmx::Transaction transazione(hpr);
        statoarchivio = transazione.status();
        erroriarchivio(OpRegistrazione, 6, 268);
        if (statoarchivio != 0) return risultato;
        risultato.registrazione =
            scriviindetraibile(p.fattura, conto, p.causale, valore(p.importo),
                               p.registrata.registrazione, p.registrata.pagamento);
        // Leaves without a commit, so the transaction object is destroyed with its work
        // unconfirmed.
        if (risultato.registrazione.isEmpty()) return risultato;
        statoarchivio = transazione.commit();
        erroriarchivio(OpRegistrazione, 6, 268);
        if (statoarchivio != 0) {
            // The number was already assigned above; it is cleared so that the caller does not
            // receive one for a row that was not committed.
            risultato.registrazione.clear();
            return risultato;
        }
    }
    risultato.esito = EsitoAcquisto::Registrata;
    // Kept for the next posting only after the commit, with the lock already released, so a
    // refused or failed posting does not change the remembered description.
    scrivicausale(p.causale);
    return risultato;
}
