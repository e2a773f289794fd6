/*
 * Registers a new company and has the archives of its first year created. creanuovaazienda checks
 * the year and the name, looks the name up in the register, takes a slot from sceglislot, writes
 * the entry and then creates the archives under that slot's code. The lookup and the slot search
 * both read into the shared letturadataz, so the paths that leave after them call
 * rileggiaziendacorrente first.
 */
#include "company/nuovaazienda.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/errori.h"
#include "common/messaggio.h"
#include "common/rec_installazione.h"
#include "common/shared.h"
#include "company/creazionearchivi.h"

#include <QApplication>
#include <QRegularExpression>

namespace {

constexpr int slotmassimi = 100;

// The register's read buffer must hold the current company whenever control goes back.
void rileggiaziendacorrente() {
    // With no company chosen there is no entry to read, so the buffer is blanked instead of
    // keeping the last one scanned.
    if (codiceazienda.isEmpty()) {
        letturadataz = RecDataz{};
        return;
    }
    leggirecord(hdataz, 0, vmx::ModeEqual, codiceazienda, letturadataz);
}

// The slot to give: the first never-used free one among the first entries in code order,
// else the first freed one. Empty when none may be given.
QString sceglislot() {
    QString scelto;
    int conteggio = 0;
    QString codice;
    VmxBOF(hdataz, 0);
    while (leggirecord(hdataz, 0, vmx::ModeNext, QString(), letturadataz, nullptr, &codice) == 0) {
        if (codice.isEmpty()) continue;
        ++conteggio;
        if (letturadataz.ragione_sociale.isEmpty() && letturadataz.usato == 0) {
            scelto = codice;
            break;
        }
    }
    // The second pass drops the test on usato: a slot that was used and has lost its company name
    // is good enough now.
    if (scelto.isEmpty()) {
        VmxBOF(hdataz, 0);
        while (leggirecord(hdataz, 0, vmx::ModeNext, QString(), letturadataz, nullptr, &codice) ==
               0) {
            if (!codice.isEmpty() && letturadataz.ragione_sociale.isEmpty()) {
                scelto = codice;
                break;
            }
        }
    }
    // The count comes from the first pass alone and includes the entry it stopped at. At exactly
    // 100 the answer is empty even if a slot was found.
    if (conteggio == slotmassimi) return QString();
    return scelto;
}

} // namespace

int valoreanno(const QString& anno) {
    if (anno.isEmpty()) return 0;
    static const QRegularExpression cifre(QStringLiteral("^[0-9]{1,4}$"));
    // "24" gives 24 and "20x4" gives -1; creanuovaazienda refuses both as below 1990, while "0"
    // counts as a missing year.
    return cifre.match(anno).hasMatch() ? anno.toInt() : -1;
}

EsitoNuovaAzienda creanuovaazienda(const DatiNuovaAzienda& dati, QString* codice) {
    const int anno = valoreanno(dati.anno);
    if (anno == 0) return EsitoNuovaAzienda::AnnoMancante;
    if (anno < 1990 || anno > 2050) return EsitoNuovaAzienda::AnnoNonValido;
    if (dati.ragionesociale.isEmpty()) {
        messaggio(QStringLiteral("La ragione sociale non è stata inserita"), 48, QString());
        return EsitoNuovaAzienda::RagioneSocialeMancante;
    }
    if (leggirecord(hdataz, 1, vmx::ModeEqual, dati.ragionesociale, letturadataz) == 0) {
        messaggio(QStringLiteral("Archivi già creati"), 48, QString());
        rileggiaziendacorrente();
        return EsitoNuovaAzienda::GiaRegistrata;
    }
    const QString slot = sceglislot();
    if (slot.isEmpty()) {
        messaggio(QStringLiteral("Non si possono aprire più aziende"), 48, QStringLiteral("Tarvo"));
        rileggiaziendacorrente();
        return EsitoNuovaAzienda::AziendeEsaurite;
    }

    scritturadataz = RecDataz{};
    scritturadataz.ragione_sociale = dati.ragionesociale;
    scritturadataz.indirizzo = dati.indirizzo;
    scritturadataz.citta = dati.citta;
    scritturadataz.partita_iva = dati.partitaiva;
    scritturadataz.usato = 1;
    scritturadataz.occupato = 1;
    statoarchivio = scrivirecord(hdataz, slot, scritturadataz, vmx::PutReplace);
    erroriarchivio(OpRegistrazione, 3, 654);

    // With no company chosen yet (the first company of an installation) there is nothing of
    // the current company to close and open again.
    const bool aziendacorrente = !codiceazienda.isEmpty();
    if (aziendacorrente) {
        chiudipc(655);
        chiudipr(656);
        chiudict(657);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    creaarchivinuovaazienda(QString::number(anno), slot);
    if (aziendacorrente) {
        apripc(770);
        apripr(771);
        aprict(772);
    }
    rileggiaziendacorrente();
    QApplication::restoreOverrideCursor();
    // The caller may pass a null pointer when it has no use for the code.
    if (codice) *codice = slot;
    return EsitoNuovaAzienda::Creata;
}
