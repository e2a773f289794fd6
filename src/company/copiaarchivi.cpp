/*
 * Copies chart of accounts entries from the current company's open "pc" into the "pc" of another
 * company's year, then raises that year's "conto" counter. The first functions supply the lists to
 * choose from; copiaarchivi then checks the target, reads both counters and leaves the writing to
 * copiaentrate. The source is read through the shared handles hpc and hpr, while the target is
 * opened and closed here. Nearly every step leaves its result in the shared statoarchivio, so an
 * outcome has to be saved before the next call replaces it.
 */
#include "company/copiaarchivi.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/copiarecord.h"
#include "common/errori.h"
#include "common/messaggio.h"
#include "common/rec_conti.h"
#include "common/rec_installazione.h"
#include "common/shared.h"

#include <QApplication>
#include <QRegularExpression>
#include <algorithm>

namespace {

// A new company's "conto": a target above it has entries of its own.
constexpr int32_t contoiniziale = 50;

// Probes by opening and closing at once. Any failure to open counts as absent, not just a missing
// archive.
bool esiste(const QString& nome) {
    int32_t handle = 0;
    if (apriarchivio(nome, handle, passwordarchivio) != 0) return false;
    VmxClose(handle);
    return true;
}

// The code of the company whose name is exactly nome; empty when there is none.
QString codicedinome(const QString& nome, int16_t posizione) {
    RecDataz azienda;
    QString codice;
    statoarchivio = leggirecord(hdataz, 1, vmx::ModeEqual, nome, azienda, nullptr, &codice);
    // Position 0 keeps the lookup silent: copiaarchivi shows its own message for an unknown
    // company, while annicopia passes 1294 and has the status reported.
    if (posizione != 0) erroriarchivio(OpLettura, 3, posizione);
    // The name is compared again, exactly, so a read that succeeds on a differently written name
    // still gives no code.
    if (statoarchivio != 0 || azienda.ragione_sociale != nome) return QString();
    return codice;
}

// Clients and suppliers go only together with the chart itself. With pianoconti and fornitori set
// and clienti not, types "m", "cc" and "f" are copied and "c" is left out; a type not named here
// is never copied.
bool dacopiare(const QString& tipo, const SceltaCopia& scelta) {
    if (tipo == QLatin1String("m") || tipo == QLatin1String("cc")) return scelta.pianoconti;
    if (tipo == QLatin1String("c")) return scelta.pianoconti && scelta.clienti;
    if (tipo == QLatin1String("f")) return scelta.pianoconti && scelta.fornitori;
    return false;
}

// The entries into the target chart and the target's counter, under one transaction of the
// target's year; a key the target holds keeps its entry. False, rolled back, on a failure.
bool copiaentrate(const SceltaCopia& scelta, int32_t destpr, int32_t destpc, int32_t conto) {
    vmx::Transaction transazione(destpr);
    statoarchivio = transazione.status();
    erroriarchivio(OpRegistrazione, 4, 966);
    if (statoarchivio != 0) return false;
    // hpc is shared, so the walk has to be put at the start of index 1 first; otherwise it would
    // go on from wherever an earlier read left it.
    VmxBOF(hpc, 1);
    for (;;) {
        QString codice;
        statoarchivio = leggirecord(hpc, 1, vmx::ModeNext, QString(), letturapc, nullptr, &codice);
        if (statoarchivio == vmx::NotFound) break;
        erroriarchivio(OpLettura, 1, 962);
        if (statoarchivio != 0) return false;
        if (!dacopiare(letturapc.tipo, scelta)) continue;
        scritturapc = RecPc{}; // the fields the copier leaves out start empty
        copiarecordpc();
        statoarchivio = scrivirecord(destpc, codice, scritturapc, vmx::PutInsert);
        // Tested before erroriarchivio, so an entry the target already holds is passed over
        // without a report.
        if (statoarchivio == vmx::Duplicate) continue;
        erroriarchivio(OpRegistrazione, 1, 962);
        if (statoarchivio != 0) return false;
    }
    scritturapr = RecPr{};
    // Written in the same transaction as the entries, so the target cannot end up with copied
    // codes and an old counter.
    scritturapr.valore = conto;
    statoarchivio = scrivirecord(destpr, QStringLiteral("conto"), scritturapr, vmx::PutReplace);
    erroriarchivio(OpRegistrazione, 4, 966);
    if (statoarchivio != 0) return false;
    statoarchivio = transazione.commit();
    erroriarchivio(OpRegistrazione, 4, 966);
    return statoarchivio == 0;
}

} // namespace

QStringList aziendecopia() {
    QStringList nomi;
    RecDataz azienda;
    QString codice;
    VmxBOF(hdataz, 1);
    // Any status other than 0 ends the list, the end of the register and a failed read alike;
    // neither is reported.
    while (leggirecord(hdataz, 1, vmx::ModeNext, QString(), azienda, nullptr, &codice) == 0)
        if (codice != codiceazienda) nomi << azienda.ragione_sociale;
    return nomi;
}

QStringList annicopia(const QString& nome) {
    QStringList anni;
    const QString codice = codicedinome(nome, 1294);
    if (codice.isEmpty()) return anni;
    for (int anno = 1990; anno <= 2030; ++anno)
        if (esiste(cartelladati + QString::number(anno) + codice + QStringLiteral("ct")))
            anni << QString::number(anno);
    return anni;
}

int annocopiapreferito(const QStringList& anni) {
    // The year is taken from the last four characters of dataodierna: with "2023" and "2024" in
    // anni and a date ending in 2024, the result is 1.
    return static_cast<int>(anni.indexOf(dataodierna.right(4)));
}

EsitoCopia copiaarchivi(const SceltaCopia& scelta) {
    static const QRegularExpression quattrocifre(QStringLiteral("^[0-9]{4}$"));
    const QString codice = codicedinome(scelta.azienda, 0);
    const QString base = cartelladati + scelta.anno + codice;
    // The order matters: an empty code stops the test before esiste is tried on a name that lacks
    // the company.
    if (codice.isEmpty() || !quattrocifre.match(scelta.anno).hasMatch() ||
        !esiste(base + QStringLiteral("ct"))) {
        messaggio(QStringLiteral("Archivi non presenti"), 48, QString());
        return EsitoCopia::ArchiviNonPresenti;
    }

    int32_t destpr = 0;
    statoarchivio = apriarchivio(base + QStringLiteral("pr"), destpr, passwordarchivio);
    erroriarchivio(OpApertura, 4, 959);
    if (statoarchivio != 0) return EsitoCopia::NonEffettuata;
    // Closing overwrites statoarchivio, so the result to return must be settled before this is
    // called.
    auto chiudipr = [&destpr](int16_t posizione) {
        statoarchivio = VmxClose(destpr);
        erroriarchivio(OpChiusura, 4, posizione);
    };
    // A target counter that cannot be read is not judged, nor written from a stale value.
    RecPr conto;
    statoarchivio = leggirecord(destpr, 0, vmx::ModeEqual, QStringLiteral("conto"), conto);
    erroriarchivio(OpLettura, 4, 960);
    if (statoarchivio != 0) {
        chiudipr(961);
        return EsitoCopia::NonEffettuata;
    }
    if (!scelta.pianoconti) {
        chiudipr(961);
        return EsitoCopia::NienteDaCopiare;
    }
    // A counter of exactly 50 passes and 51 is refused.
    if (conto.valore > contoiniziale) {
        messaggio(QStringLiteral("Operazione non effettuabile"), 48, QString());
        chiudipr(961);
        return EsitoCopia::NonEffettuabile;
    }
    // The source's counter before anything is copied: without it the target's could not be
    // moved past the copied codes.
    statoarchivio = leggirecord(hpr, 0, vmx::ModeEqual, QStringLiteral("conto"), letturapr);
    erroriarchivio(OpLettura, 4, 964);
    if (statoarchivio != 0) {
        chiudipr(967);
        return EsitoCopia::NonEffettuata;
    }
    // The target's counter is never lowered. With 50 in the target and 120 in the source the
    // result is 130; with 30 in the source, 40 loses to 50 and the target keeps 50.
    const int32_t nuovoconto = std::max(conto.valore, letturapr.valore + 10);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    int32_t destpc = 0;
    statoarchivio = apriarchivio(base + QStringLiteral("pc"), destpc, passwordarchivio);
    erroriarchivio(OpApertura, 1, 962);
    bool ok = statoarchivio == 0;
    if (ok) {
        // The transaction lives inside copiaentrate, so it has ended, committed or not, before
        // destpc and destpr are closed.
        ok = copiaentrate(scelta, destpr, destpc, nuovoconto);
        statoarchivio = VmxClose(destpc);
        erroriarchivio(OpChiusura, 1, 963);
    }
    chiudipr(967);
    QApplication::restoreOverrideCursor();
    return ok ? EsitoCopia::Effettuata : EsitoCopia::NonEffettuata;
}

void rileggiaziendacopia() {
    statoarchivio = leggirecord(hdataz, 0, vmx::ModeEqual, codiceazienda, letturadataz);
}
