#include "common/scadenze.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/contatori.h"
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

// "sd" and "sf" share their first ten fields, named apart; fields 11 to 13 of "sd" keep what
// the buffer held.
template <typename R>
void riempi(R& r, const QString& numero, const QString& data, const QString& codice,
            const Rata& rata, const QString& pagamento, const QString& tipo,
            const QString& registrazione) {
    auto campi = R::campi(r);
    std::get<0>(campi) = numero;
    std::get<1>(campi) = data;
    std::get<2>(campi) = codice;
    std::get<3>(campi) = rata.importo;
    std::get<4>(campi) = rata.scadenza;
    std::get<5>(campi) = pagamento;
    std::get<6>(campi) = codice + rata.scadenza;
    std::get<7>(campi) = tipo;
    std::get<8>(campi).clear();
    std::get<9>(campi) = registrazione;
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

// Writes the instalments under the counter lock, in one transaction: all of them or none.
template <typename R>
void scrivi(const Destinazione& d, R& buffer, void (*aggiungi)(), const std::vector<Rata>& rate,
            int16_t posizione, const QString& numero, const QString& data, const QString& codice,
            const QString& pagamento, const QString& tipo, const QString& registrazione) {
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
        bool riuscito = statoarchivio == 0;
        for (const Rata& rata : rate) {
            if (!riuscito) break;
            riempi(buffer, numero, data, codice, rata, pagamento, tipo, registrazione);
            riuscito = inserisci(d, posizione, buffer, aggiungi);
        }
        if (riuscito) {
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

void generascadenze(const QString& conto, double importo, const QString& numerodocumento,
                    const QString& datadocumento, const QString& datapagamento,
                    const QString& numeroregistrazione) {
    QString codice;
    statoarchivio = leggirecord(hpc, 1, vmx::ModeEqual, conto, letturapc, nullptr, &codice);
    erroriarchivio(OpLettura, 1, 64);
    if (statoarchivio != 0) return;
    if (letturapc.pagamento.isEmpty()) return;

    apricpag();
    const int16_t statotermine =
        leggirecord(hcpag, 1, vmx::ModeEqual, letturapc.pagamento, letturacpag);
    chiudicpag();
    statoarchivio = statotermine;
    if (statotermine != 0) {
        messaggio(QStringLiteral("La condizione di pagamento ") + letturapc.pagamento +
                      QStringLiteral(" non risulta più registrata"),
                  48, QString());
        return;
    }
    if (letturacpag.pag_tipo.isEmpty()) return;

    const QString tipo = importo < 0 ? QStringLiteral("rd") : letturacpag.pag_tipo;
    const std::vector<Rata> rate = calcolarate(letturacpag, importo, datadocumento);
    const bool singola = importo < 0 || letturacpag.pag_rate <= 0;

    const QString& tipoconto = letturapc.tipo;
    if (tipoconto == QLatin1String("c")) {
        scrivi(clienti, scritturasd, aggiungisd, rate,
               singola ? clienti.posizionesingola : clienti.posizionerate, numerodocumento,
               datadocumento, codice, datapagamento, tipo, numeroregistrazione);
    } else if (tipoconto == QLatin1String("f") || tipoconto == QLatin1String("ag")) {
        scrivi(fornitori, scritturasf, aggiungisf, rate,
               singola ? fornitori.posizionesingola : fornitori.posizionerate, numerodocumento,
               datadocumento, codice, datapagamento, tipo, numeroregistrazione);
    }
}
