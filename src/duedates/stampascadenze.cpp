/*
 * Prints the due dates held in the client or supplier archive as two kinds of report: a schedule
 * over a period and a statement of one party. A request's date boxes become keys, scorriscadenze
 * walks the due-date index from the first key, and a callback turns the due dates it gets into
 * text lines and totals. The outcome is a Letti, which can be cut into pages again without another
 * read. Reads of one report share one EsitoLettura, tested before the final line is built. The
 * print procedures end in stampaletti, while paginescadenzario and pagineestratto hand back the
 * pages.
 */
#include "duedates/stampascadenze.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/date.h"
#include "common/errori.h"
#include "common/money.h"
#include "common/nomiconti.h"
#include "common/rec_conti.h"
#include "common/rec_installazione.h"
#include "common/shared.h"
#include "duedates/letturascadenze.h"

#include <QApplication>
#include <utility>

namespace {

// A negative count gives an empty string, so callers need not check the width they compute.
QString bianchi(int n) {
    return QString(std::max(0, n), QLatin1Char(' '));
}

// Goes through Importo as the totals do, so a row shows the same converted value that is summed.
// The text is padded to 14 columns but not cut: a longer figure pushes the rest of its row to the
// right.
QString importo(double valore) {
    return formattaimporto(Importo::dadouble(valore)).rightJustified(14);
}

// A client's number fills 6 columns and a supplier's 16, in step with the two column headings.
// Neither is cut, so a longer number shifts the columns after it.
QString numerofattura(const VistaScadenza& s, bool cliente) {
    return cliente ? numerosenzazeri(s.numero).leftJustified(6) : s.numero.leftJustified(16);
}

// A due date counts as paid as soon as its payment field holds something, whatever the amount;
// Tutte takes the default branch.
bool ammessa(const VistaScadenza& s, SelezionePagamento selezione) {
    switch (selezione) {
    case SelezionePagamento::NonPagate:
        return s.pagamento.isEmpty();
    case SelezionePagamento::Pagate:
        return !s.pagamento.isEmpty();
    default:
        return true;
    }
}

// The name is the one field both padded and cut, to 30 columns, so a long name cannot displace the
// amount. The gaps here must stay in step with the heading in schemascadenzario.
QString rigascadenzario(const VistaScadenza& s, bool cliente, NomiConti& nomi) {
    return numerofattura(s, cliente) + QLatin1Char(' ') + datamostrata(s.datafattura) + bianchi(2) +
           nomi.nome(s.conto).leftJustified(30, QLatin1Char(' '), true) + importo(s.importo) +
           bianchi(2) + datamostrata(s.scadenza) + QLatin1Char(' ') +
           datamostratavuota(s.pagamento) + bianchi(cliente ? 3 : 2) + s.tipo;
}

// Dare and Avere are two slots of 14 columns. The amount takes one and blanks the other, so both
// kinds of row use 28 columns and the dates after them line up.
QString rigaestratto(const VistaScadenza& s, bool cliente, bool avere) {
    const QString cifra = importo(s.importo);
    return numerofattura(s, cliente) + QLatin1Char(' ') + datamostrata(s.datafattura) +
           QLatin1Char(' ') + (avere ? bianchi(14) + cifra : cifra + bianchi(14)) + bianchi(2) +
           datamostrata(s.scadenza) + bianchi(2) + datamostratavuota(s.pagamento) + bianchi(3) +
           s.tipo;
}

QString titolo(TipoScadenza tipo) {
    return tipo == TipoScadenza::Clienti
               ? QStringLiteral("     SCADENZARIO CLIENTI           ") + bianchi(15)
               : QStringLiteral("SCADENZARIO FORNITORI") + bianchi(40);
}

// The two dates as the window's boxes hold them, as keys.
std::pair<QString, QString> intervallo(const RichiestaStampa& r) {
    // The keys are compared as text later on, which works because year, month and day stand in
    // that order.
    return {dataaaaammggbreve(r.dallascadenza), dataaaaammggbreve(r.allascadenza)};
}

} // namespace

// Sets the frame without a final line; scadenzarioletto adds the total once the walk has ended.
SchemaRapporto schemascadenzario(TipoScadenza tipo) {
    SchemaRapporto schema;
    const bool cliente = tipo == TipoScadenza::Clienti;
    schema.titolo = titolo(tipo);
    schema.lunghezzariga = cliente ? 92 : 100;
    schema.spaziprimatitolo = 10;
    schema.spazidopotitolo = 0;
    schema.numeropagina = NumeroPagina::ConSpazio;
    schema.colonne =
        cliente
            ? QStringLiteral(" N. e data fatt.   Cliente                              Importo  "
                             "Scadenza   Data pag.   Tipo")
            : QStringLiteral("N. fatt.         Data fatt.  Fornitore                            "
                             "Importo  Scadenza   Data pag.  Tipo");
    return schema;
}

SchemaRapporto schemaestratto(TipoScadenza tipo, const QString& nome) {
    const bool cliente = tipo == TipoScadenza::Clienti;
    SchemaRapporto schema;
    // The same width is given to rigarapporto in the heading below; change the two together.
    schema.lunghezzariga = 87;
    schema.colonne = cliente ? QStringLiteral("N. e data fatt.             Dare         Avere  "
                                              "Scadenza    Data pag.    Tipo")
                             : QStringLiteral("N. fatt.         Data fatt.           Dare         "
                                              "Avere  Scadenza    Data pag.    Tipo");
    const QString later = cliente
                              ? QStringLiteral("     SCADENZARIO CLIENTI           ") + bianchi(15)
                              : QStringLiteral("SCADENZARIO FORNITORI") + bianchi(20);
    const QString etichetta = cliente ? QStringLiteral("CLIENTE: ") : QStringLiteral("Fornitore: ");
    // The captures are copies because the heading is called after this function has returned, when
    // the pages are laid out. The current date and the company name are read at that moment, not
    // now.
    schema.intestazione = [later, etichetta, nome, colonne = schema.colonne](int pagina) {
        const QString riga = rigarapporto(87);
        QString data = QStringLiteral("Data: ") + dataodierna + bianchi(10);
        data += pagina == 1
                    ? etichetta + nome
                    : later + QStringLiteral("Pag. ") + QLatin1Char(' ') + QString::number(pagina);
        return QStringList{riga, data, letturadataz.ragione_sociale, riga, colonne};
    };
    return schema;
}

namespace {

// The lines of the reports, read once; their schema ends on the total. A read that failed
// leaves none.
struct Letti {
    GruppiRapporto righe;
    SchemaRapporto schema;
    bool fallita = false;
    // Works on the lines already gathered, so it can be called again with another page height.
    // After a failed read it gives no pages, not even an empty report.
    std::vector<QStringList> pagine(int righeperpagina) const {
        if (fallita) return {};
        return righe.pagine(schema, righeperpagina);
    }
};

// Where the reports' reads are told when they fail.
enum : int16_t { PosizioneScadenze = 2631, PosizioneNomi, PosizioneParte };

// The due dates of the stretch from inizio, the first on the start date itself, each handed to
// voce (which answers false to end the walk); the walk ends with its status in esito. The
// archive is opened and closed here, its state read under one lock.
template <typename V>
void scorriscadenze(TipoScadenza tipo, const QString& inizio, EsitoLettura& esito, V&& voce) {
    const ArchivioScadenze& a = archivioscadenze(tipo);
    // On a failed open voce is not called and there is nothing to close; the caller learns of it
    // through esito.
    if (!esito.apri(a.apri)) return;
    {
        // The inner block ends the snapshot before chiudi closes the archive whose handle it uses.
        const vmx::Snapshot istantanea(*a.handle); // one state, one lock
        LetturaScadenze lettura(tipo);
        const auto letta = [&](int16_t stato) {
            return esito.letto(stato, a.numero, PosizioneScadenze);
        };
        // Stays true when no due date falls exactly on the start date, so the walk still goes on
        // to the later ones with ModeNext.
        bool avanti = true;
        if (letta(lettura.leggi(5, vmx::ModeEqual, inizio)))
            avanti = voce(lettura.scadenza(), true) && !esito.fallita();
        // esito is tested here as well because voce can fail it too: the schedule's name lookups
        // report into the same object.
        while (avanti && !esito.fallita() && letta(lettura.leggi(5, vmx::ModeNext, QString())))
            avanti = voce(lettura.scadenza(), false);
    }
    a.chiudi();
}

Letti scadenzarioletto(TipoScadenza tipo, SelezionePagamento selezione, const QString& inizio,
                       const QString& fine) {
    const bool cliente = tipo == TipoScadenza::Clienti;
    Letti letti{{}, schemascadenzario(tipo)};
    GruppiRapporto& pagine = letti.righe;
    Importo totale;
    EsitoLettura esito;
    // Shares esito with the walk, so a name that cannot be read ends the report instead of leaving
    // a row with a missing name.
    NomiConti nomi(esito, PosizioneNomi);
    const auto stampa = [&](const VistaScadenza& s) {
        pagine.scrivi(rigascadenzario(s, cliente, nomi));
        totale += Importo::dadouble(s.importo);
    };
    // The due date found on the start date itself, with no page-break test after it. The period
    // is its stretch of the due-date index: the walk ends at the first due date after the end
    // date.
    scorriscadenze(tipo, inizio, esito, [&](const VistaScadenza& s, bool primo) {
        if (primo) {
            if (ammessa(s, selezione)) stampa(s);
            return true;
        }
        if (s.scadenza > fine) return false;
        if (ammessa(s, selezione)) stampa(s);
        // Runs for due dates the selection leaves out too, so the page-break test follows the walk
        // and not the printed rows.
        pagine.salto();
        return true;
    });
    // The lines gathered before the failure are dropped: a partial schedule would carry a total
    // that looks complete.
    if (esito.fallita()) return dalettura(Letti{}, esito);
    // Set even when no row was printed, so an empty period still ends on its total line.
    letti.schema.rigafinale = QStringLiteral("Totale importo: ") + formattaimporto(totale);
    return letti;
}

Letti estrattoletto(TipoScadenza tipo, const QString& nome, const QString& inizio,
                    const QString& fine) {
    const bool cliente = tipo == TipoScadenza::Clienti;
    QString codice;
    RecPc conto;
    EsitoLettura esito;
    // A name no account carries matches no due date; a read that fails is no such name.
    esito.letto(leggirecord(hpc, 1, vmx::ModeEqual, nome, conto, nullptr, &codice), 1,
                PosizioneParte);
    // Must come before the walk, or a failed account read would pass for an unknown name and give
    // an empty statement.
    if (esito.fallita()) return dalettura(Letti{}, esito);

    Letti letti{{}, schemaestratto(tipo, nome)};
    GruppiRapporto& pagine = letti.righe;
    Importo dare, avere;
    // A paid due date counts on both sides and cancels out. With 100 paid and 50 open, dare is
    // 150, avere 100 and the balance 50.
    const auto stampa = [&](const VistaScadenza& s) {
        pagine.scrivi(rigaestratto(s, cliente, false));
        dare += Importo::dadouble(s.importo);
        if (s.pagamento.isEmpty()) return;
        pagine.scrivi(rigaestratto(s, cliente, true));
        avere += Importo::dadouble(s.importo);
    };
    scorriscadenze(tipo, inizio, esito, [&](const VistaScadenza& s, bool primo) {
        if (primo) {
            // The empty test matters: without it an unknown name would match due dates that carry
            // no account.
            if (!codice.isEmpty() && s.conto == codice) stampa(s);
            return true;
        }
        if (s.scadenza > fine) return false;
        // Other parties' due dates are passed over without a page-break test, unlike those a
        // selection leaves out of the schedule.
        if (codice.isEmpty() || s.conto != codice) return true;
        stampa(s);
        pagine.salto();
        return true;
    });
    if (esito.fallita()) return dalettura(Letti{}, esito);
    // Equals the sum of the unpaid amounts, so it is negative only when these are: 100 and -150
    // give -50, shown as 50 under the credit wording. Zero is worded as a debit.
    const Importo saldo = dare - avere;
    letti.schema.rigafinale = saldo >= Importo()
                                  ? QStringLiteral("Totale a debito: ") + formattaimporto(saldo)
                                  : QStringLiteral("Totale a credito: ") + formattaimporto(-saldo);
    return letti;
}

// Read once: a sheet that cannot hold righepagina lines gets its pages laid out again.
void stampaletti(const Letti& letti, const RichiestaStampa& r) {
    // The callers set the wait cursor, and both paths here restore it once. The normal path does
    // so before stampapagine, so that the preview or printing does not run under it.
    if (letti.fallita) {
        QApplication::restoreOverrideCursor();
        return;
    }
    const auto pagine = pagineadatte([&](int righe) { return letti.pagine(righe); }, righepagina);
    QApplication::restoreOverrideCursor();
    stampapagine(r.nomestampa, pagine, r.anteprima);
}

void scadenzario(TipoScadenza tipo, SelezionePagamento selezione, const RichiestaStampa& r) {
    const auto [inizio, fine] = intervallo(r);
    // Pairs with the restore in stampaletti; a return added between the two would leave the wait
    // cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    stampaletti(scadenzarioletto(tipo, selezione, inizio, fine), r);
}

void estratto(TipoScadenza tipo, const RichiestaStampa& r) {
    // Leaves before the wait cursor is set, so there is nothing to restore.
    if (r.nome.isEmpty()) return;
    const auto [inizio, fine] = intervallo(r);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    stampaletti(estrattoletto(tipo, r.nome, inizio, fine), r);
}

} // namespace

// Same reading as the print procedure, but with the keys given directly and the page height fixed
// by the caller.
std::vector<QStringList> paginescadenzario(TipoScadenza tipo, SelezionePagamento selezione,
                                           const QString& inizio, const QString& fine,
                                           int righeperpagina) {
    return scadenzarioletto(tipo, selezione, inizio, fine).pagine(righeperpagina);
}

std::vector<QStringList> pagineestratto(TipoScadenza tipo, const QString& nome,
                                        const QString& inizio, const QString& fine,
                                        int righeperpagina) {
    if (nome.isEmpty()) return {};
    return estrattoletto(tipo, nome, inizio, fine).pagine(righeperpagina);
}

// The procedures from here on fix the archive and the selection, so the window can call them with
// nothing but the request.
void stampascadenzeclienti(const RichiestaStampa& r) {
    scadenzario(TipoScadenza::Clienti, SelezionePagamento::Tutte, r);
}
void stampascadenzeclientinonpagate(const RichiestaStampa& r) {
    scadenzario(TipoScadenza::Clienti, SelezionePagamento::NonPagate, r);
}
void stampascadenzeclientipagate(const RichiestaStampa& r) {
    scadenzario(TipoScadenza::Clienti, SelezionePagamento::Pagate, r);
}
void stampascadenzefornitori(const RichiestaStampa& r) {
    scadenzario(TipoScadenza::Fornitori, SelezionePagamento::Tutte, r);
}
void stampascadenzefornitorinonpagate(const RichiestaStampa& r) {
    scadenzario(TipoScadenza::Fornitori, SelezionePagamento::NonPagate, r);
}
void stampascadenzefornitoripagate(const RichiestaStampa& r) {
    scadenzario(TipoScadenza::Fornitori, SelezionePagamento::Pagate, r);
}
void stampasingolocliente(const RichiestaStampa& r) {
    estratto(TipoScadenza::Clienti, r);
}
void stampasingolofornitore(const RichiestaStampa& r) {
    estratto(TipoScadenza::Fornitori, r);
}
