#include "company/cancellazione.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/errori.h"
#include "common/messaggio.h"
#include "common/rec_catalogo.h"
#include "common/rec_installazione.h"
#include "common/shared.h"
#include "company/archivimanutenzione.h"
#include "engine/maintenance.h"

#include <QApplication>
#include <vector>

namespace {

// The position of each deletion's report (0: a failure is not reported), in the order they
// go; "ct" last, so that a year whose deletion stopped half way is still listed and can be
// deleted again.
struct ArchivioAnno {
    const char* codice;
    int16_t posizione;
};

constexpr ArchivioAnno archivianno[] = {
    {"pc", 423}, {"pr", 424}, {"tt", 426}, {"ia", 427}, {"iv", 428},
    {"ic", 429}, {"si", 430}, {"sd", 437}, {"sf", 439}, {"cc", 0},
    {"cx", 0},   {"ra", 0},   {"kra", 0},  {"pp", 0},   {"xx", 0},
};
constexpr ArchivioAnno marcatore = {"ct", 422};

// An archive that is not there is as good as deleted.
bool cancella(const QString& prefisso, const QString& codice, int16_t numero, int16_t posizione) {
    statoarchivio = VmxKill((prefisso + codice).toStdString());
    if (statoarchivio == vmx::Missing) statoarchivio = 0;
    if (numero != 0) {
        erroriarchivio(OpCancellazioneArchivi, numero, posizione);
    } else {
        // Its failure is told by the caller; a removal stored with the disk's warning is done.
        const DescrittoreArchivio* archivio = descrittorearchivio(codice);
        avvisoarchivio(OpCancellazioneArchivi, archivio ? archivio->numero : int16_t{0}, posizione);
    }
    return statoarchivio == 0;
}

bool cancella(const QString& prefisso, const ArchivioAnno& a) {
    const int16_t numero = a.posizione != 0 ? archiviocatalogo(a.codice).numero : int16_t{0};
    return cancella(prefisso, QLatin1String(a.codice), numero, a.posizione);
}

// Every archive still in the database file of the prefix (those created on first use, such as
// "bp" and "nx"), but the one kept for last.
bool cancellaaltri(const QString& prefisso, const QString& tranne) {
    std::vector<std::string> codici;
    const int16_t stato = VmxArchives((prefisso + QStringLiteral(".db")).toStdString(), codici);
    if (stato == vmx::Missing) return true;
    bool riuscito = stato == 0;
    for (const auto& codice : codici)
        if (QString::fromStdString(codice) != tranne)
            riuscito = cancella(prefisso, QString::fromStdString(codice), 0, 0) && riuscito;
    return riuscito;
}

bool cancellaanno(const QString& prefisso) {
    static const bool verificata = [] {
        std::vector<const char*> codici{marcatore.codice};
        for (const auto& a : archivianno)
            codici.push_back(a.codice);
        verificatabella(PerCancellazioneAnno, codici);
        return true;
    }();
    (void)verificata;
    bool riuscito = true;
    for (const auto& a : archivianno)
        riuscito = cancella(prefisso, a) && riuscito;
    riuscito = cancellaaltri(prefisso, QLatin1String(marcatore.codice)) && riuscito;
    return riuscito && cancella(prefisso, marcatore);
}

bool liberaslot(const QString& codice, const QString& ragionesociale) {
    if (!leggislot(codice, ragionesociale)) {
        erroriarchivio(OpLettura, 3, 442);
        return false;
    }
    scritturadataz = RecDataz{};
    scritturadataz.usato = 1;
    scritturadataz.occupato = 0;
    statoarchivio = scrivirecord(hdataz, codice, scritturadataz, vmx::PutReplace);
    erroriarchivio(OpRegistrazione, 3, 443);
    return statoarchivio == 0;
}

bool conferma(const QString& testo) {
    return messaggio(testo, 292, QStringLiteral("Attenzione")) == RispostaSi;
}

} // namespace

EsitoCancellazione cancellaarchivi(const QString& codice, const QString& ragionesociale,
                                   const QString& anno) {
    if (codice.isEmpty()) {
        QApplication::beep();
        messaggio(QStringLiteral("Non è stata selezionata l'azienda"), 48, QString());
        return EsitoCancellazione::AziendaMancante;
    }
    if (anno.isEmpty()) {
        QApplication::beep();
        messaggio(QStringLiteral("Non è stato selezionato l'anno"), 48, QString());
        return EsitoCancellazione::AnnoMancante;
    }
    if (codice == codiceazienda) return EsitoCancellazione::AziendaCorrente;
    const bool letto = leggislot(codice, ragionesociale);
    if (!letto) erroriarchivio(OpLettura, 3, 420);
    rileggiaziendacorrente();
    if (!letto) return EsitoCancellazione::LetturaFallita;
    if (!conferma(QStringLiteral("Confermare la cancellazione ?")) ||
        !conferma(
            QStringLiteral("Riconfermare la cancellazione. I dati saranno completamente persi.")))
        return EsitoCancellazione::NonConfermata;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool riuscito = cancellaanno(cartelladati + anno + codice);
    // The company goes with its last year, whatever years the lists show.
    if (riuscito && anniazienda(codice).isEmpty()) {
        const QString prefisso = cartelladati + codice;
        riuscito = cancella(prefisso, QStringLiteral("ba"), 0, 0);
        riuscito = cancella(prefisso, QStringLiteral("nx"), 0, 0) && riuscito;
        riuscito = cancellaaltri(prefisso, QString()) && riuscito;
        riuscito = riuscito && liberaslot(codice, ragionesociale);
    }
    rileggiaziendacorrente();
    QApplication::restoreOverrideCursor();
    return riuscito ? EsitoCancellazione::Cancellata : EsitoCancellazione::Incompleta;
}
