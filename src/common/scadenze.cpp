#include "common/scadenze.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/contatori.h"
#include "common/copiaannosuccessivo.h"
#include "common/errori.h"
#include "common/messaggio.h"
#include "common/money.h"
#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/rec_installazione.h"
#include "common/shared.h"

#include <algorithm>
#include <cmath>

namespace {

bool bisestile(int anno) {
    return (anno % 4 == 0 && anno % 100 != 0) || anno % 400 == 0;
}

int ultimogiorno(int mese, int anno) {
    switch (mese) {
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        return bisestile(anno) ? 29 : 28;
    default:
        return 31;
    }
}

void mesesuccessivo(int& mese, int& anno) {
    if (++mese > 12) {
        mese = 1;
        ++anno;
    }
}

QString datascadenza(int anno, int mese, int giorno) {
    return QStringLiteral("%1%2%3")
        .arg(anno, 4, 10, QChar('0'))
        .arg(mese, 2, 10, QChar('0'))
        .arg(giorno, 2, 10, QChar('0'));
}

// Where the records of one kind of account go, and the report positions of the take.
struct Destinazione {
    const char* contatore;
    int16_t archivio;
    int32_t* handle;
    void (*apri)();
    void (*chiudi)();
    int16_t posizionesingola; // counter read; +1 counter write, +2 insert
    int16_t posizionerate;
};

const Destinazione clienti{"scaclird", 17, &hsd, aprisd, chiudisd, 66, 69};
const Destinazione fornitori{"scafornrd", 19, &hsf, aprisf, chiudisf, 78, 81};

// "sd" and "sf" share their first ten fields, named apart; fields 12 and 13 of "sd" keep what
// the buffer held. The mark of a copy carried from the year before, which the buffer may hold
// from one, is cleared: a year's own due date carries none. Field 9 is the movement that paid
// the document with its registration.
template <typename R>
void riempi(R& r, const QString& numero, const QString& data, const QString& codice,
            const Rata& rata, const QString& pagamento, const QString& tipo,
            const QString& registrazione, const QString& movimento) {
    auto campi = R::campi(r);
    std::get<0>(campi) = numero;
    std::get<1>(campi) = data;
    std::get<2>(campi) = codice;
    std::get<3>(campi) = rata.importo;
    std::get<4>(campi) = rata.scadenza;
    std::get<5>(campi) = pagamento;
    std::get<6>(campi) = codice + rata.scadenza;
    std::get<7>(campi) = tipo;
    std::get<8>(campi) = movimento;
    std::get<9>(campi) = registrazione;
    segnariportata(r, QString());
}

// Takes the next number and inserts the buffer under it; false when anything failed (already
// reported).
template <typename R>
bool inserisci(const Destinazione& d, int16_t posizione, R& buffer, void (*aggiungi)()) {
    const QString contatore = QString::fromLatin1(d.contatore);
    if (!prendicontatore(contatore, posizione)) return false;
    statoarchivio = scrivirecord(*d.handle, chiaveotto(letturapr.valore), buffer, vmx::PutInsert);
    if (statoarchivio == vmx::Duplicate) aggiungi();
    erroriarchivio(OpRegistrazione, d.archivio, static_cast<int16_t>(posizione + 2));
    return statoarchivio == 0;
}

// The facts of one document's due dates.
struct Documento {
    QString numero, data, codice, pagamento, tipo, registrazione, movimento;
};

// Inserts every instalment, and the copy of an open one into the next year when given its
// archive of that kind; false at the first failure (reported).
template <typename R>
bool inseriscirate(const Destinazione& d, R& buffer, void (*aggiungi)(),
                   const std::vector<Rata>& rate, int16_t posizione, const Documento& doc,
                   CopiaAnnoSuccessivo* successivo = nullptr) {
    const bool riporta = successivo && successivo->cliente() == std::is_same_v<R, RecSd>;
    for (const Rata& rata : rate) {
        riempi(buffer, doc.numero, doc.data, doc.codice, rata, doc.pagamento, doc.tipo,
               doc.registrazione, doc.movimento);
        if (!inserisci(d, posizione, buffer, aggiungi)) return false;
        if (riporta && std::get<5>(R::campi(buffer)).isEmpty() && !successivo->riporta(buffer))
            return false;
    }
    return true;
}

// Writes the instalments under the counter lock, in one transaction: all of them or none.
template <typename R>
void scrivi(const Destinazione& d, R& buffer, void (*aggiungi)(), const std::vector<Rata>& rate,
            int16_t posizione, const Documento& doc) {
    const QString contatore = QString::fromLatin1(d.contatore);
    d.apri();
    if (statoarchivio != 0) return; // reported by the opener
    if (!bloccacontatore(contatore)) {
        // Giving up the wait is the user's choice; any other refusal is an archive failure.
        const int16_t stato = statoarchivio;
        if (stato != vmx::Locked) erroriarchivio(OpLettura, 4, posizione);
        d.chiudi();
        statoarchivio = stato;
        return;
    }
    {
        vmx::Transaction transazione(*d.handle);
        statoarchivio = transazione.status();
        erroriarchivio(OpRegistrazione, d.archivio, static_cast<int16_t>(posizione + 2));
        if (statoarchivio == 0 && inseriscirate(d, buffer, aggiungi, rate, posizione, doc)) {
            statoarchivio = transazione.commit();
            erroriarchivio(OpRegistrazione, d.archivio, static_cast<int16_t>(posizione + 2));
        }
        // Otherwise the transaction rolls back the records and the counter advances.
    }
    const int16_t stato = statoarchivio;
    sbloccacontatore(contatore);
    d.chiudi();
    statoarchivio = stato;
}

// What both forms read first: the account and its term. Answers whether due dates are to be
// written; ok false when something failed (reported or told).
struct Termine {
    bool scrivere = false;
    bool ok = true;
    QString codice;
    QString tipoconto;
};

Termine leggitermine(const QString& conto, const TermineLetto* letto = nullptr) {
    Termine t;
    QString pagamento;
    if (letto && !letto->conto.isEmpty() && letto->conto == conto) {
        t.codice = letto->codiceconto;
        t.tipoconto = letto->tipoconto;
        pagamento = letto->codice;
    } else {
        statoarchivio = leggirecord(hpc, 1, vmx::ModeEqual, conto, letturapc, nullptr, &t.codice);
        erroriarchivio(OpLettura, 1, 64);
        if (statoarchivio != 0) {
            t.ok = false;
            return t;
        }
        t.tipoconto = letturapc.tipo;
        pagamento = letturapc.pagamento;
    }
    if (pagamento.isEmpty()) return t;

    EsitoRicerca termine;
    if (letto && letto->stato >= 0 && letto->codice == pagamento) {
        termine.stato = letto->stato;
        if (termine.trovata()) letturacpag = letto->termine;
    } else {
        apricpag();
        if (statoarchivio != 0) { // reported by the opener
            t.ok = false;
            return t;
        }
        termine.stato = leggirecord(hcpag, 1, vmx::ModeEqual, pagamento, letturacpag);
        chiudicpag();
    }
    statoarchivio = termine.stato;
    if (riportaricerca(termine, 20, 65)) {
        t.ok = false;
        return t;
    }
    if (!termine.trovata()) {
        messaggio(QStringLiteral("La condizione di pagamento ") + pagamento +
                      QStringLiteral(" non risulta più registrata"),
                  48, QString());
        t.ok = false;
        return t;
    }
    t.scrivere = !letturacpag.pag_tipo.isEmpty();
    return t;
}

} // namespace

std::vector<Rata> calcolarate(const RecCpag& termine, double importo,
                              const QString& datadocumento) {
    int anno = datadocumento.left(4).toInt();
    int mese = datadocumento.mid(4, 2).toInt();
    int giorno = datadocumento.mid(6, 2).toInt();

    const int numero = importo < 0 ? 0 : termine.pag_rate;
    if (numero <= 0) return {{datascadenza(anno, mese, giorno), importo}};

    // The n-th part cut down to the cent (the amount is not negative here); the first
    // instalment takes what the cut left over.
    const Importo totale = Importo::dadoublepari(importo);
    const int64_t parte = (totale.diecimillesimi() + numero / 2) / numero;
    const Importo quota = Importo::dacentesimi(parte / 100);
    Importo resto = totale;
    for (int i = 0; i < numero; ++i)
        resto -= quota;
    std::vector<Rata> rate(static_cast<size_t>(numero), Rata{QString(), quota.adouble()});
    rate.front().importo = (quota + resto).adouble();

    mese += termine.pag_salto;
    while (mese > 12) {
        mese -= 12;
        ++anno;
    }
    for (Rata& rata : rate) {
        if (termine.pag_agosto_salta == 1 && mese == 8) mese = 9;
        switch (termine.pag_scadenza) {
        case 30:
            giorno = ultimogiorno(mese, anno);
            break;
        case 10:
        case 15:
        case 20:
            if (giorno > termine.pag_scadenza) mesesuccessivo(mese, anno);
            giorno = termine.pag_scadenza;
            break;
        default:
            break;
        }
        if (termine.pag_agosto_fm == 1 && mese == 8) giorno = 31;
        if (termine.pag_agosto_fm == 2) {
            if (mese == 8) {
                mese = 9;
                giorno = 15;
            }
            if (mese == 12) {
                mese = 1;
                ++anno;
                giorno = 15;
            }
        }
        // Only the day written is cut to the month; the running day carries on uncut.
        rata.scadenza = datascadenza(anno, mese, std::min(giorno, ultimogiorno(mese, anno)));
        mesesuccessivo(mese, anno);
    }
    return rate;
}

namespace {

// Both forms after the term was read: the instalments and where they go. dentro: inside the
// caller's transaction, with the counter lock already held.
bool scriviscadenze(const Termine& t, double importo, const QString& numerodocumento,
                    const QString& datadocumento, const QString& datapagamento,
                    const QString& numeroregistrazione, const QString& movimento, bool dentro,
                    CopiaAnnoSuccessivo* successivo = nullptr) {
    const QString tipo = importo < 0 ? QStringLiteral("rd") : letturacpag.pag_tipo;
    const std::vector<Rata> rate = calcolarate(letturacpag, importo, datadocumento);
    const bool singola = importo < 0 || letturacpag.pag_rate <= 0;
    const Documento doc{numerodocumento,     datadocumento, t.codice, datapagamento, tipo,
                        numeroregistrazione, movimento};

    const QString& tipoconto = t.tipoconto;
    const auto scrivinel = [&](const Destinazione& d, auto& buffer, void (*aggiungi)()) {
        const int16_t posizione = singola ? d.posizionesingola : d.posizionerate;
        if (!dentro) {
            scrivi(d, buffer, aggiungi, rate, posizione, doc);
            return statoarchivio == 0;
        }
        d.apri();
        if (statoarchivio != 0) return false; // reported by the opener
        const bool riuscito = inseriscirate(d, buffer, aggiungi, rate, posizione, doc, successivo);
        const int16_t stato = statoarchivio;
        d.chiudi();
        statoarchivio = stato;
        return riuscito;
    };
    if (tipoconto == QLatin1String("c")) return scrivinel(clienti, scritturasd, aggiungisd);
    if (tipoconto == QLatin1String("f") || tipoconto == QLatin1String("ag"))
        return scrivinel(fornitori, scritturasf, aggiungisf);
    return true;
}

} // namespace

void generascadenze(const QString& conto, double importo, const QString& numerodocumento,
                    const QString& datadocumento, const QString& datapagamento,
                    const QString& numeroregistrazione) {
    const Termine t = leggitermine(conto);
    if (!t.ok || !t.scrivere) return;
    scriviscadenze(t, importo, numerodocumento, datadocumento, datapagamento, numeroregistrazione,
                   QString(), false);
}

bool generascadenze(const QString& conto, double importo, const QString& numerodocumento,
                    const QString& datadocumento, const QString& datapagamento,
                    const QString& numeroregistrazione, const QString& movimento, NellaTransazione,
                    const TermineLetto* letto, CopiaAnnoSuccessivo* successivo) {
    const Termine t = leggitermine(conto, letto);
    if (!t.ok) return false;
    if (!t.scrivere) return true;
    return scriviscadenze(t, importo, numerodocumento, datadocumento, datapagamento,
                          numeroregistrazione, movimento, true, successivo);
}

TermineLetto termineletto(const QString& codice) {
    TermineLetto letto;
    letto.codice = codice;
    letto.stato = leggirecord(hcpag, 1, vmx::ModeEqual, codice, letto.termine);
    return letto;
}

QString contatorescadenze(const QString& tipoconto) {
    if (tipoconto == QLatin1String("c")) return QString::fromLatin1(clienti.contatore);
    if (tipoconto == QLatin1String("f") || tipoconto == QLatin1String("ag"))
        return QString::fromLatin1(fornitori.contatore);
    return QString();
}
