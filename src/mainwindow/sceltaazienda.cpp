/*
 * Offers the companies and years to choose from and puts a choice into force. provaaziendaanno
 * checks it and fills letturadataz, impostaaziendaanno sets the shared code, year and date texts,
 * and completaaziendaanno opens further archives and records the version. A year counts as present
 * only if an archive opens under the name made of folder, year, company code and "ct".
 */
#include "mainwindow/sceltaazienda.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/errori.h"
#include "common/filesicuro.h"
#include "common/messaggio.h"
#include "common/quadrore.h"
#include "common/rec_conti.h"
#include "common/rec_installazione.h"
#include "common/shared.h"
#include "mainwindow/MDIForm1.h"

#include <QDate>
#include <QRegularExpression>

namespace {

// A year exists when its marker opens; each probe closes what it opened.
bool esisteanno(const QString& anno, const QString& codice) {
    int32_t handle = 0;
    const QString nome = cartelladati + anno + codice + QStringLiteral("ct");
    if (apriarchivio(nome, handle, passwordarchivio) != 0) return false;
    VmxClose(handle);
    return true;
}

} // namespace

QStringList elencoaziende() {
    QStringList nomi;
    RecDataz record;
    QString nome;
    // Starts before the first entry of index 1, so that ModeNext begins with it; any status other
    // than 0 ends the list, an error as well as the end.
    VmxBOF(hdataz, 1);
    while (leggirecord(hdataz, 1, vmx::ModeNext, QString(), record, &nome) == 0)
        nomi << nome;
    return nomi;
}

QString ultimaazienda() {
    // Read without blocking, and only when a regular file: a pipe left at its name on a share
    // would hold the choice until a writer came. What cannot be read preselects nothing.
    const FileLetto letto = leggifileproprio(cartelladati + QStringLiteral("www"), 64 * 1024);
    if (!letto.dati) return QString();
    const qsizetype fine = letto.dati->indexOf('\n');
    QString riga = QString::fromUtf8(fine < 0 ? *letto.dati : letto.dati->left(fine));
    while (riga.endsWith(QLatin1Char('\r')))
        riga.chop(1);
    return riga;
}

QStringList annidisponibili(const QString& nome) {
    QStringList anni;
    QString codice;
    RecDataz azienda;
    statoarchivio = leggirecord(hdataz, 1, vmx::ModeEqual, nome, azienda, nullptr, &codice);
    erroriarchivio(OpLettura, 3, 1294);
    if (statoarchivio != 0) return anni;
    // Ascending order matters: annopreferito takes the last element as the latest year.
    for (int anno = 1990; anno <= 2050; ++anno)
        if (esisteanno(QString::number(anno), codice)) anni << QString::number(anno);
    return anni;
}

// Gives a position, not a year: without the current year, {"2019", "2021"} gives 1, and an empty
// list gives -1.
int annopreferito(const QStringList& anni) {
    const int corrente = anni.indexOf(QString::number(QDate::currentDate().year()));
    return corrente >= 0 ? corrente : static_cast<int>(anni.size()) - 1;
}

bool annoammesso(const QString& anno) {
    // The pattern comes first because toInt would also accept "+2024" or " 2024".
    static const QRegularExpression quattrocifre(QStringLiteral("^[0-9]{4}$"));
    if (!quattrocifre.match(anno).hasMatch()) return false;
    const int valore = anno.toInt();
    return valore >= 1990 && valore <= 2050;
}

bool provaaziendaanno(const QString& nome, const QString& anno, QString* codice) {
    // The current company stays in letturadataz until the choice is sure.
    RecDataz azienda;
    // codice must not be null, as it is read below; the year's archive is tried only once the
    // company is found and the year is in range.
    const bool trovata =
        leggirecord(hdataz, 1, vmx::ModeEqual, nome, azienda, nullptr, codice) == 0;
    if (!trovata || !annoammesso(anno) || !esisteanno(anno, *codice)) {
        messaggio(QStringLiteral("Archivi azienda non aperti"), 48, QString());
        return false;
    }
    letturadataz = azienda;
    return true;
}

void impostaaziendaanno(const QString& codice, const QString& anno) {
    // Set before apripr, which gets neither as an argument. With "2024" the date texts become
    // "__/__/2024" and "01/01/2024".
    codiceazienda = codice;
    annolavoro = anno;
    apripr(1302);
    mascheradata = QStringLiteral("__/__/") + anno;
    if (MDIForm1* principale = MDIForm1::istanza()) principale->mostraazienda();
    primogiornoanno = QStringLiteral("01/01/") + anno;
}

void completaaziendaanno() {
    aprict(1304);
    apripc(1305);
    scritturapr.testo = QStringLiteral("9.0.1");
    // Insert-or-replace keeps one "versione" entry, whether new or rewritten.
    statoarchivio =
        scrivirecord(hpr, QStringLiteral("versione"), scritturapr, vmx::PutInsertOrReplace);
    riempiquadrore();
}
