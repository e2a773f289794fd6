/*
 * Holds the rules and archive work behind the due-date windows: checking and registering a new due
 * date, reading the lists, and changing or deleting a record together with its copy in the next
 * year's archive. Clients and suppliers go through the same templates, which reach the fields by
 * position. Each operation opens its archive, works and closes it, and saves statoarchivio around
 * the closing so that the caller sees the status of the work. Questions to the user come before a
 * transaction begins, and what was asked about is checked again inside it.
 */
#include "duedates/scadenzario.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/contatori.h"
#include "common/controlli.h"
#include "common/copiaannosuccessivo.h"
#include "common/date.h"
#include "common/errori.h"
#include "common/messaggio.h"
#include "common/money.h"
#include "common/nomiconti.h"
#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/shared.h"
#include "duedates/letturascadenze.h"

#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

namespace {

// The party's due dates as the window's boxes give them.
template <typename R>
void riempiscadenza(R& r, const QString& numero, const QString& datafattura, const QString& codice,
                    double importo, const QString& scadenza, const QString& tipo) {
    // campi gives references to the record's fields, so these assignments write into r itself.
    auto c = R::campi(r);
    std::get<0>(c) = numero;
    std::get<1>(c) = datafattura;
    std::get<2>(c) = codice;
    std::get<3>(c) = importo;
    std::get<4>(c) = scadenza;
    std::get<5>(c).clear(); // open
    // The joined field repeats code and due date and must agree with fields 2 and 4: code 123 and
    // due date 20260315 give 12320260315.
    std::get<6>(c) = codice + scadenza;
    std::get<7>(c) = tipo;
    std::get<8>(c).clear();
    std::get<9>(c).clear();
}

// Takes the counter under its lock and inserts the buffer under the new number, one
// transaction for both. posizione: the counter read; +1 its write, +2 the insert.
template <typename R>
QString inseriscisotto(const ArchivioScadenze& a, const char* contatore, int16_t posizione,
                       const R& buffer, void (*aggiungi)()) {
    // For clients posizione is 1137, so the insert reports as 1139. aggiungi takes no argument, so
    // the callers fill the shared write buffer that belongs to it and pass that same buffer here.
    const QString nome = QString::fromLatin1(contatore);
    const int16_t inserimento = static_cast<int16_t>(posizione + 2);
    a.apri();
    if (statoarchivio != 0) return {}; // reported by the opener
    if (!bloccacontatore(nome)) {
        // A counter held by another station is not reported as an error: the caller gets an empty
        // key and finds Locked in statoarchivio, which is saved because the closing may change it.
        const int16_t stato = statoarchivio;
        if (stato != vmx::Locked) erroriarchivio(OpLettura, 4, posizione);
        a.chiudi();
        statoarchivio = stato;
        return {};
    }
    QString chiave;
    {
        // The inner block ends the transaction before the counter is unlocked and the archive
        // closed. Otherwise another station could take the counter while this one's number is
        // still undecided.
        vmx::Transaction transazione(*a.handle);
        statoarchivio = transazione.status();
        erroriarchivio(OpRegistrazione, a.numero, inserimento);
        if (statoarchivio == 0 && prendicontatore(nome, posizione)) {
            chiave = chiaveotto(letturapr.valore);
            statoarchivio = scrivirecord(*a.handle, chiave, buffer, vmx::PutInsert);
            // The number is already taken: aggiungi does the insert instead, and the key is built
            // again from the counter value as it stands afterwards.
            if (statoarchivio == vmx::Duplicate) {
                aggiungi();
                chiave = chiaveotto(letturapr.valore);
            }
            erroriarchivio(OpRegistrazione, a.numero, inserimento);
            if (statoarchivio == 0) {
                statoarchivio = transazione.commit();
                erroriarchivio(OpRegistrazione, a.numero, inserimento);
            }
        }
        if (statoarchivio != 0) chiave.clear(); // rolled back with the counter
    }
    const int16_t stato = statoarchivio;
    sbloccacontatore(nome);
    a.chiudi();
    statoarchivio = stato;
    return chiave;
}

QString blanks(int n) {
    return QString(std::max(0, n), QLatin1Char(' '));
}

// Columns 1 to 83, common to the two windows' lines; a missing account leaves the name empty.
QString rigabase(const VistaScadenza& s, bool cliente, NomiConti& nomi) {
    // The widths add up to 83: number 1 to 16, invoice date 18 to 27, name 29 to 58, amount 59 to
    // 72, due date 74 to 83. Only the name is cut to its width; a longer number or amount would
    // push the rest to the right.
    const QString numero = cliente ? numerosenzazeri(s.numero) : s.numero;
    return numero.leftJustified(16) + QLatin1Char(' ') + datamostrata(s.datafattura) +
           QLatin1Char(' ') + nomi.nome(s.conto).leftJustified(30, QLatin1Char(' '), true) +
           formattaimporto(Importo::dadouble(s.importo)).rightJustified(14) + QLatin1Char(' ') +
           datamostrata(s.scadenza);
}

RigaElenco rigaelenco(const QString& testo, const QString& chiave, const VistaScadenza& s) {
    RigaElenco riga;
    // Ampersands are doubled in the text of the line alone, so "A & B" becomes "A && B". Key,
    // amount and dates are kept apart and are never read back from that text.
    riga.testo = QString(testo).replace(QLatin1Char('&'), QStringLiteral("&&"));
    riga.chiave = chiave;
    riga.importo = testoimportocasella(s.importo);
    riga.scadenza = datamostrata(s.scadenza);
    // The payment date stays as stored, not as shown, because varia compares it with the record to
    // see whether someone changed it.
    riga.pagamento = s.pagamento;
    return riga;
}

// The reading of a list: the record found on the start date, then at most massimo more that
// qualify; the end of the archive ends it. After the last line one more qualifying record
// tells that the list was cut. An open or a read that fails, the names' included, is told once
// and gives no line.
Elenco
leggielenco(TipoScadenza tipo, const QString& inizio, int massimo,
            const std::function<bool(const VistaScadenza&)>& ammessa,
            const std::function<QString(const VistaScadenza&, const QString&, NomiConti&)>& testo) {
    const ArchivioScadenze& a = archivioscadenze(tipo);
    Elenco elenco;
    EsitoLettura esito;
    if (esito.apri(a.apri)) {
        // The names report into the same esito, so an account that cannot be read stops the list
        // like a failed read of the due dates.
        NomiConti nomi(esito, 1812);
        LetturaScadenze lettura(tipo);
        const auto letta = [&](int16_t stato) { return esito.letto(stato, a.numero, 1811); };
        const auto aggiungi = [&] {
            elenco.righe.push_back(rigaelenco(testo(lettura.scadenza(), lettura.chiave(), nomi),
                                              lettura.chiave(), lettura.scadenza()));
        };
        // No record on the start date is no failure: the loop then goes on with the first later
        // one. If one is found, the loop goes on from it, through others of the same date too.
        if (letta(lettura.leggi(5, vmx::ModeEqual, inizio)) && ammessa(lettura.scadenza()))
            aggiungi();
        // The first record is not counted, so a limit of 500 gives at most 501 lines. letta is
        // false at the end as well as on an error, hence the separate test of fallita.
        int contate = 0;
        while (!esito.fallita() && letta(lettura.leggi(5, vmx::ModeNext, QString()))) {
            // Records that do not qualify are skipped before the limit is tested, so they neither
            // count nor make the list seem cut.
            if (!ammessa(lettura.scadenza())) continue;
            if (contate == massimo) {
                elenco.troncato = true;
                break;
            }
            aggiungi();
            ++contate;
        }
        a.chiudi();
    }
    return dalettura(std::move(elenco), esito);
}

QString domandacopiavariata(const CopiaAnnoSuccessivo::Variata& copia, double importo,
                            const QString& scadenza) {
    return QStringLiteral("Nell'anno %1 la copia della scadenza è stata variata in %2 con scadenza "
                          "%3. Dare anche alla copia dell'anno %1 l'importo %4 con scadenza %5? "
                          "Rispondendo NO la copia resta com'è e la scadenza è variata solo "
                          "nell'anno %6.")
        .arg(CopiaAnnoSuccessivo::anno(), formattaimporto(Importo::dadouble(copia.importo)),
             datamostrata(copia.scadenza), formattaimporto(Importo::dadouble(importo)),
             datamostrata(scadenza), annolavoro);
}

// Before a deletion's transaction: the user says whether the copy the next year changed goes
// too. False when the copy is not told for sure (told) or an archive step failed (reported).
template <typename R>
bool chiedieliminazione(const ArchivioScadenze& a, const QString& chiave,
                        CopiaAnnoSuccessivo& copia) {
    const int32_t handle = *a.handle;
    R r;
    // A due date no longer there is the transaction's to tell; a read that failed tells nothing
    // of it, and is the disk's error.
    const EsitoRicerca letta{leggirecord(handle, 0, vmx::ModeEqual, chiave, r)};
    // True here means that the read failed and was reported; a key not found goes on to the next
    // line.
    if (riportaricerca(letta, a.numero, 601)) return false;
    if (!letta.trovata()) return true;
    const StatoCopia stato = copia.cerca(handle, chiave, r);
    if (stato == StatoCopia::Errore) return false;
    // Nothing to ask when there is no open copy or when the next year left it as it was.
    if (stato != StatoCopia::Aperta || !copia.variata()) return true;
    const CopiaAnnoSuccessivo::Variata& vista = *copia.variata();
    const QString domanda =
        QStringLiteral("Nell'anno %1 la copia della scadenza è stata variata in %2 con scadenza "
                       "%3. Eliminare anche la copia dell'anno %1? Rispondendo NO la copia resta "
                       "com'è e la scadenza è eliminata solo nell'anno %4.")
            .arg(CopiaAnnoSuccessivo::anno(), formattaimporto(Importo::dadouble(vista.importo)),
                 datamostrata(vista.scadenza), annolavoro);
    // The answer is stored with the copy as the user saw it. A NO also returns true: the deletion
    // goes on, in the working year only.
    copia.risposta(chiave, vista, messaggio(domanda, 292, QString()) == RispostaSi);
    return true;
}

// Works in two passes. The first reads the record and its copy without a transaction, only to
// learn whether a question is needed; the second reads both again inside the transaction and
// decides on what it finds there. Each refusal leaves the block without a commit, so neither year
// is changed.
template <typename R>
EsitoVariazione varia(const ArchivioScadenze& a, R& lettura, R& scrittura, const RigaElenco& riga,
                      double importo, const QString& scadenza, int16_t posizione) {
    a.apri();
    if (statoarchivio != 0) return EsitoVariazione::Fallita;
    const int16_t scritta = static_cast<int16_t>(posizione + 1);
    // Rounded once, so that the record, its copy and the question to the user all carry the same
    // amount.
    const double arrotondato = Importo::dadouble(importo).arrotondato().adouble();
    EsitoVariazione esito = EsitoVariazione::Fallita;
    CopiaAnnoSuccessivo copia(std::is_same_v<R, RecSd>);
    // A copy the next year changed is given the new values only on the user's word, asked
    // before the transaction so that no question holds the archives; the transaction then
    // finds the copy as the user saw it, or the change is refused.
    std::optional<CopiaAnnoSuccessivo::Variata> vista;
    bool sovrascrivi = false;
    bool interrotta = copia.apertura() == StatoCopia::Errore;
    // A read that failed tells nothing of what to ask: the disk's error, and no change.
    const EsitoRicerca letta{interrotta
                                 ? int16_t{vmx::NotFound}
                                 : leggirecord(*a.handle, 0, vmx::ModeEqual, riga.chiave, lettura)};
    interrotta = interrotta || riportaricerca(letta, a.numero, posizione);
    // If the payment date already differs from the one listed, no question is asked, since the
    // transaction will refuse the change anyway.
    if (!interrotta && letta.trovata() && std::get<5>(R::campi(lettura)) == riga.pagamento) {
        const StatoCopia stato = copia.cerca(*a.handle, riga.chiave, lettura);
        interrotta = stato == StatoCopia::Errore; // told or reported
        if (stato == StatoCopia::Aperta && copia.variata()) {
            vista = copia.variata();
            sovrascrivi = messaggio(domandacopiavariata(*vista, arrotondato, scadenza), 292,
                                    QString()) == RispostaSi;
        }
    }
    if (!interrotta) {
        // The transaction also spans what the copy needs, so one commit keeps or drops both years'
        // changes together.
        vmx::Transaction transazione(copia.ambiti({*a.handle}));
        statoarchivio = transazione.status();
        erroriarchivio(OpRegistrazione, a.numero, scritta);
        if (statoarchivio == 0) {
            // The record is read again because another station may have changed or deleted it
            // while the question was open.
            statoarchivio = leggirecord(*a.handle, 0, vmx::ModeEqual, riga.chiave, lettura);
            if (statoarchivio == vmx::NotFound) {
                esito = EsitoVariazione::NonTrovata;
            } else if (statoarchivio != 0) {
                erroriarchivio(OpLettura, a.numero, posizione);
            } else if (std::get<5>(R::campi(lettura)) != riga.pagamento) {
                esito = EsitoVariazione::PagamentoCambiato;
            } else if (const StatoCopia stato = copia.cerca(*a.handle, riga.chiave, lettura);
                       stato == StatoCopia::Pagata) {
                esito = EsitoVariazione::PagataAnnoSuccessivo;
            } else if (stato == StatoCopia::Aperta && copia.variata() != vista) {
                esito = EsitoVariazione::CopiaCambiata;
            } else if (stato != StatoCopia::Errore) {
                scrittura = lettura; // every field as stored but the three the window sets
                cambiascadenza(scrittura, arrotondato, scadenza);
                statoarchivio = scrivirecord(*a.handle, riga.chiave, scrittura, vmx::PutReplace);
                erroriarchivio(OpRegistrazione, a.numero, scritta);
                // A failing change of the copy leaves its status, reported.
                if (statoarchivio == 0 && stato == StatoCopia::Aperta &&
                    (!copia.variata() || sovrascrivi))
                    copia.varia(arrotondato, scadenza);
                if (statoarchivio == 0) {
                    statoarchivio = transazione.commit();
                    erroriarchivio(OpRegistrazione, a.numero, scritta);
                }
                // An uncertain copy was left alone, and the outcome says so, so that the user
                // learns that only the working year was changed.
                if (statoarchivio == 0)
                    esito = stato == StatoCopia::Incerta ? EsitoVariazione::VariataSoloAnnoLavoro
                                                         : EsitoVariazione::Variata;
            }
        }
    }
    const int16_t stato = statoarchivio;
    a.chiudi();
    statoarchivio = stato;
    return esito;
}

} // namespace

bool datanoninserita(const QString& testo) {
    return testo.isEmpty() || testo == mascheradata || testo == QLatin1String("__/__/____");
}

// Looks the account up by name in an archive that must already be open. Besides the result it
// leaves the record in letturapc and the code in chiavepassata. An account of the other kind gives
// nothing although statoarchivio is 0, so callers must go by the result.
std::optional<QString> contoditipo(const QString& nome, TipoScadenza tipo) {
    QString codice;
    statoarchivio = leggirecord(hpc, 1, vmx::ModeEqual, nome, letturapc, nullptr, &codice);
    if (statoarchivio != 0) return std::nullopt;
    const QLatin1String atteso(tipo == TipoScadenza::Clienti ? "c" : "f");
    if (letturapc.tipo != atteso) return std::nullopt;
    chiavepassata = codice;
    return codice;
}

// Returns the first failing box, so the order of the tests decides where the user is sent. The
// account is looked up last, after the tests that need no archive. A refusal without text names
// only the box.
std::optional<RifiutoScadenza> controllascadenza(const DatiScadenza& d) {
    const bool cliente = d.tipo == TipoScadenza::Clienti;
    // Five digits at most, the width to which registrascadenza pads the number.
    if (cliente && d.numerocliente > 99999) return RifiutoScadenza{CampoScadenza::Numero, {}};
    if (d.conto.isEmpty())
        return RifiutoScadenza{CampoScadenza::Conto,
                               QStringLiteral("NON E' STATO INSERITO IL CLIENTE")};
    if (cliente && d.numerocliente == 0)
        return RifiutoScadenza{CampoScadenza::Numero,
                               QStringLiteral("NON E' STATO INSERITO IL NUMERO DELLA FATTURA")};
    if (datanoninserita(d.datafattura))
        return RifiutoScadenza{CampoScadenza::DataFattura,
                               QStringLiteral("NON E' STATA INSERITA LA DATA DELLA FATTURA")};
    // An amount that cannot be read counts as zero and is refused like one.
    if (leggiimporto(d.importo).value_or(Importo()) == Importo())
        return RifiutoScadenza{CampoScadenza::Importo,
                               QStringLiteral("NON E' STATO INSERITO L'IMPORTO")};
    if (datanoninserita(d.scadenza))
        return RifiutoScadenza{CampoScadenza::Scadenza,
                               QStringLiteral("NON E' STATA INSERITA LA DATA DELLA SCADENZA")};
    if (!contoditipo(d.conto, d.tipo)) return RifiutoScadenza{CampoScadenza::Conto, {}};
    return std::nullopt;
}

// Expects data that controllascadenza has passed: an unreadable amount would be stored as zero
// here. The account is looked up again because its code is needed. An empty result means that
// nothing was registered, be it for the account or for the archive.
QString registrascadenza(const DatiScadenza& d) {
    const std::optional<QString> codice = contoditipo(d.conto, d.tipo);
    if (!codice) return {};
    const QString datafattura = dataaaaammgg(d.datafattura);
    const QString scadenza = dataaaaammgg(d.scadenza);
    const double importo = leggiimporto(d.importo).value_or(Importo()).arrotondato().adouble();
    const QString tipo = d.ricevutebancarie ? QStringLiteral("rb") : QStringLiteral("rd");
    if (d.tipo == TipoScadenza::Clienti) {
        const QString numero =
            QStringLiteral("%1").arg(static_cast<qlonglong>(d.numerocliente), 5, 10, QChar('0'));
        // The shared buffer is reset first so that nothing of an earlier record stays in it.
        scritturasd = RecSd{};
        riempiscadenza(scritturasd, numero, datafattura, *codice, importo, scadenza, tipo);
        return inseriscisotto(archivioscadenze(d.tipo), "scaclird", 1137, scritturasd, aggiungisd);
    }
    scritturasf = RecSf{};
    riempiscadenza(scritturasf, d.numerofornitore, datafattura, *codice, importo, scadenza, tipo);
    return inseriscisotto(archivioscadenze(d.tipo), "scafornrd", 1143, scritturasf, aggiungisf);
}

QString numerosenzazeri(const QString& numero) {
    const QString t = numero.trimmed();
    bool numerico = !t.isEmpty();
    for (const QChar c : t)
        numerico = numerico && c.isDigit();
    // A number with any other character, such as 12/A, is given back untouched, spaces included.
    // 00042 becomes 42, and 00000 becomes empty.
    if (!numerico) return numero;
    const qlonglong n = t.toLongLong();
    return n == 0 ? QString() : QString::number(n);
}

QString datamostrata(const QString& data) {
    return dataconbarre(dataggmmaaaa(data));
}

QString datamostratavuota(const QString& data) {
    const QString mostrata = datamostrata(data);
    // The part before the first slash is the day; an empty payment date has none and gives ten
    // blanks, the width of a date, so the columns after it stay in place.
    return mostrata.section(QLatin1Char('/'), 0, 0).toInt() == 0 ? blanks(10) : mostrata;
}

Elenco elencoaperte(ElencoAperte elenco, const QString& inizio) {
    if (elenco == ElencoAperte::Fornitori)
        return leggielenco(
            TipoScadenza::Fornitori, inizio, 500,
            [](const VistaScadenza& s) { return s.pagamento.isEmpty(); },
            [](const VistaScadenza& s, const QString&, NomiConti& nomi) {
                // Suppliers are not filtered by type, so the type closes the line; each client
                // list holds a single type and needs no such column.
                return rigabase(s, false, nomi) + QLatin1Char(' ') + s.tipo;
            });
    const QLatin1String tipo(elenco == ElencoAperte::RimesseDirette ? "rd" : "rb");
    return leggielenco(
        TipoScadenza::Clienti, inizio, 500,
        [tipo](const VistaScadenza& s) { return s.pagamento.isEmpty() && s.tipo == tipo; },
        [](const VistaScadenza& s, const QString&, NomiConti& nomi) {
            return rigabase(s, true, nomi);
        });
}

Elenco elencovariazione(TipoScadenza tipo, const QString& inizio) {
    const bool cliente = tipo == TipoScadenza::Clienti;
    return leggielenco(
        tipo, inizio, 1000, [](const VistaScadenza&) { return true; },
        [cliente](const VistaScadenza& s, const QString& chiave, NomiConti& nomi) {
            // The payment date takes columns 85 to 94. The key follows from column 104 for clients
            // and 102 for suppliers, after 9 or 7 blanks.
            return rigabase(s, cliente, nomi) + QLatin1Char(' ') + datamostratavuota(s.pagamento) +
                   blanks(cliente ? 9 : 7) + chiave;
        });
}

QString avvisoelencotroncato(int righe) {
    return QStringLiteral("L'elenco mostra le prime %1 scadenze: ne esistono altre.").arg(righe);
}

EsitoVariazione variascadenza(TipoScadenza tipo, const RigaElenco& riga, double importo,
                              const QString& scadenza) {
    // The last number is the position reported for the read; the write reports the next one, 1802
    // for clients and 1806 for suppliers.
    if (tipo == TipoScadenza::Clienti)
        return varia(archivioscadenze(tipo), letturasd, scritturasd, riga, importo, scadenza, 1801);
    return varia(archivioscadenze(tipo), letturasf, scritturasf, riga, importo, scadenza, 1805);
}

QString messaggiovariazione(EsitoVariazione esito) {
    switch (esito) {
    case EsitoVariazione::NonTrovata:
        return QStringLiteral("La scadenza non risulta più registrata: è stata eliminata da "
                              "un'altra postazione.");
    case EsitoVariazione::PagataAnnoSuccessivo:
        return messaggiopagataannosuccessivo();
    case EsitoVariazione::VariataSoloAnnoLavoro:
        return messaggiosoloannolavoro();
    case EsitoVariazione::CopiaCambiata:
        return QStringLiteral("La copia della scadenza nell'anno %1 è stata cambiata da un'altra "
                              "postazione: la scadenza non è stata variata.")
            .arg(CopiaAnnoSuccessivo::anno());
    case EsitoVariazione::PagamentoCambiato:
        return QStringLiteral("La data di pagamento della scadenza è stata cambiata da un'altra "
                              "postazione: la scadenza non è stata variata.");
    // A change that succeeded needs no words, and a failed one was reported where it failed, so
    // both give an empty text.
    default:
        return {};
    }
}

// Removes the record and, as far as the user agreed, its copy in one transaction, so that a
// failure of either leaves both. False also covers a record already gone.
bool eliminascadenza(TipoScadenza tipo, const QString& chiave) {
    const ArchivioScadenze& a = archivioscadenze(tipo);
    a.apri();
    if (statoarchivio != 0) return false;
    bool eliminata = false;
    const bool cliente = tipo == TipoScadenza::Clienti;
    CopiaAnnoSuccessivo copia(cliente);
    // Asked before the transaction, so that no question holds the archives.
    if (copia.apertura() != StatoCopia::Errore &&
        (cliente ? chiedieliminazione<RecSd>(a, chiave, copia)
                 : chiedieliminazione<RecSf>(a, chiave, copia))) {
        vmx::Transaction transazione(copia.ambiti({*a.handle}));
        statoarchivio = transazione.status();
        erroriarchivio(OpCancellazione, a.numero, 601);
        // If the copy cannot be dealt with, the record itself is not touched and the transaction
        // ends without a commit.
        if (statoarchivio == 0 && copia.togli(*a.handle, {chiave})) {
            statoarchivio = cancellarecord(*a.handle, chiave);
            if (statoarchivio == 0) statoarchivio = transazione.commit();
            // A due date deleted elsewhere meanwhile is the window's to tell.
            if (statoarchivio != vmx::NotFound) erroriarchivio(OpCancellazione, a.numero, 601);
            eliminata = statoarchivio == 0;
        }
    }
    const int16_t stato = statoarchivio;
    a.chiudi();
    // Shown only after the archives are closed, so that an open message holds nothing. The status
    // is put back last, after the closing and the message.
    if (eliminata && copia.soloannolavoro()) messaggio(messaggiosoloannolavoro(), 48, QString());
    statoarchivio = stato;
    return eliminata;
}
