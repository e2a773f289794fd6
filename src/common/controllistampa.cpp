/*
 * Compares the date of a registration with a print marker read through leggimarcatore into the
 * shared letturapr, and shows a message when the date falls within what was printed. A marker that
 * cannot be read or has neither expected form ends the check without a warning, and the caller
 * gets no result back.
 */
#include "common/controllistampa.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/date.h"
#include "common/errori.h"
#include "common/messaggio.h"
#include "common/rec_conti.h"
#include "common/shared.h"

namespace {

bool cifre(const QString& testo, qsizetype lunghezza) {
    if (testo.size() != lunghezza) return false;
    for (QChar c : testo)
        if (c < u'0' || c > u'9') return false;
    return true;
}

bool formadata(const QString& testo) {
    // The length is tested first, so the two index accesses stay inside the text.
    return testo.size() == 10 && testo[2] == u'/' && testo[5] == u'/' &&
           cifre(dataaaaammgg(testo), 8);
}

// The marker, or nothing when it cannot be read (reported).
bool leggimarcatore(const char* nome) {
    statoarchivio = leggirecord(hpr, 0, vmx::ModeEqual, QString::fromLatin1(nome), letturapr);
    erroriarchivio(OpLettura, 4, 56);
    return statoarchivio == 0;
}

void avvisa(const QString& testo) {
    messaggio(testo, 48, QStringLiteral("ATTENZIONE"));
}

} // namespace

void controllastampaia(const QString& dataregistrazione) {
    if (!leggimarcatore("regia1")) return;
    const QString stampato = letturapr.testo;
    const QString mese = dataregistrazione.mid(3, 2);
    if (!cifre(mese, 2)) return; // no date to place in a period

    QString mesestampato;
    bool dentro = false;
    if (cifre(stampato, 2)) {
        mesestampato = stampato;
        // Both sides are two digits, so text order is month order: "02" <= "11" holds.
        dentro = mese <= stampato;
    } else if (formadata(stampato)) {
        mesestampato = stampato.mid(3, 2);
        dentro = formadata(dataregistrazione) &&
                 dataaaaammgg(dataregistrazione) <= dataaaaammgg(stampato);
    }
    const int numero = mesestampato.toInt();
    // Keeps the index into nomimesi between 1 and 12; a marker such as "00" gives no warning.
    if (!dentro || numero < 1 || numero > 12) return;
    avvisa(QStringLiteral("Il registro iva acquisti è stato stampato al mese di ") +
           nomimesi[static_cast<size_t>(numero)]);
}

void controllastampagiornale(const QString& dataregistrazione) {
    if (!leggimarcatore("giornale")) return;
    const QString stampato = letturapr.testo;
    const QString data = dataaaaammgg(dataregistrazione);
    // Eight digits as yyyymmdd sort as text by date: "20160229" comes before "20160315", so it
    // warns.
    if (!cifre(stampato, 8) || !cifre(data, 8) || data > stampato) return;
    avvisa(QStringLiteral("Il giornale di contabilità è stato stampato al ") +
           dataconbarre(dataggmmaaaa(stampato)));
}
