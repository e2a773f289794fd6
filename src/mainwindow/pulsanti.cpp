/*
 * Lists the tool buttons and carries out a click by the button's index. Indexes with work of their
 * own are handled in a switch and the others look up their window in a table, so a new button
 * needs its index both in the list and in one of those two. Windows open through aprifinestra,
 * which reports a load failure itself, and the calculator's error numbers end in the same message.
 */
#include "mainwindow/pulsanti.h"

#include "common/archivi.h"
#include "common/guida.h"
#include "common/messaggio.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "common/stato.h"
#include "mainwindow/MDIForm1.h"
#include "mainwindow/finestre.h"
#include "mainwindow/uscita.h"

#include <QApplication>
#include <QMdiArea>
#include <QStandardPaths>

namespace {

// The window each button opens.
struct Apre {
    int indice;
    const char* finestra;
};
constexpr Apre aperture[] = {{3, "VISPP"}, {5, "AGENDA"}, {8, "EMSERV"}, {13, "mcfv"}, {14, "MCFA"},
                             {15, "mcCV"}, {16, "MCCA"},  {20, "REGXX"}, {4, "REGPF"}};

void backup() {
    // One counted window is still accepted; from two on the user is told to close them and BACK1
    // is not opened.
    if (contafinestre() >= 2) {
        QApplication::beep();
        messaggio(QStringLiteral("Le finestre non risultano tutte chiuse. Per effettuare il backup "
                                 "chiudere le finestre."),
                  48, QStringLiteral("Tarvo"));
        return;
    }
    aprifinestra(QStringLiteral("BACK1"));
}

} // namespace

const std::vector<PulsanteStrumenti>& pulsantistrumenti() {
    // Built at the first call and kept, so the reference stays valid. The order is that of the
    // left positions, not of the indexes: 21 stands between 8 and 13, at 4320.
    static const std::vector<PulsanteStrumenti> pulsanti = {
        {0, 240, "Esci", "application-exit"},
        {1, 740, "Disponi finestre", "preferences-system-windows"},
        {2, 1240, "Calcolatrice", "accessories-calculator"},
        {3, 1740, "Incassi e pagamenti", "x-office-spreadsheet"},
        {5, 2265, "Agenda", "x-office-calendar"},
        {6, 2760, "Notes", "accessories-text-editor"},
        {7, 3255, "Parametri", "preferences-system"},
        {8, 3765, "Emissione documento", "document-new"},
        {21, 4320, "Backup", "media-floppy"},
        {13, 4845, "Fattura vendita", "document-send"},
        {14, 5340, "Fattura acquisto", "document-open"},
        {15, 5835, "Nota credito cliente", "edit-undo"},
        {16, 6345, "Nota credito fornitore", "edit-redo"},
        {20, 6840, "Importi fuori Iva", "insert-object"},
        {4, 7320, "Incassi/Pagamenti", "mail-send-receive"},
    };
    return pulsanti;
}

void mostraerrorecaricamento(int errore) {
    // Override cursors stack, so a single restore could leave the hourglass of an outer call over
    // the message.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    messaggio(QStringLiteral("Impossibile caricare il modulo. Chiudere le finestre aperte e "
                             "ritentare. (") +
                  QString::number(errore) + QStringLiteral(")"),
              16, QString());
}

int aprifinestra(const QString& nome, bool clessidra) {
    MDIForm1* principale = MDIForm1::istanza();
    if (clessidra) QApplication::setOverrideCursor(Qt::WaitCursor);
    const int errore = mostrafinestra(nome, principale ? principale->area : nullptr, principale);
    // Taken off before the report, since mostraerrorecaricamento empties the cursor stack and a
    // later restore would have no hourglass of its own to remove.
    if (clessidra) QApplication::restoreOverrideCursor();
    if (errore) mostraerrorecaricamento(errore);
    return errore;
}

QString finestranotes(const QString& parametro) {
    if (parametro.isEmpty() || parametro == u"0" || parametro == u"1")
        return QStringLiteral("NOTES");
    if (parametro == u"2") return QStringLiteral("NOTES2");
    return {};
}

const QStringList& calcolatrici() {
    static const QStringList nomi = {
        QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
        QStringLiteral("galculator"),       QStringLiteral("mate-calc"),
        QStringLiteral("qalculate-gtk"),    QStringLiteral("xcalc")};
    return nomi;
}

QString trovacalcolatrice(const QStringList& cartelle) {
    // The order of the names wins over that of the folders: a gnome-calculator in the last folder
    // is chosen before a kcalc in the first.
    for (const QString& nome : calcolatrici()) {
        const QString percorso = QStandardPaths::findExecutable(nome, cartelle);
        if (!percorso.isEmpty()) return percorso;
    }
    return {};
}

int avviacalcolatrice() {
    const QString programma = trovacalcolatrice();
    if (programma.isEmpty()) return 53;
    return avviaprogramma(programma, {}) ? 0 : 75;
}

void eseguipulsante(int indice) {
    puliscistato();
    MDIForm1* principale = MDIForm1::istanza();
    switch (indice) {
    case 0:
        esci();
        return;
    case 1:
        if (principale) principale->area->cascadeSubWindows();
        return;
    case 2:
        if (const int errore = avviacalcolatrice()) mostraerrorecaricamento(errore);
        return;
    case 6: {
        const QString notes = finestranotes(letturaparam.pg_notes);
        if (!notes.isEmpty()) aprifinestra(notes);
        return;
    }
    case 7:
        aprifinestra(QStringLiteral("Parges"), true);
        return;
    case 21:
        backup();
        return;
    default:
        break;
    }
    // Reached by indexes without a case, for instance 5, which opens AGENDA; one missing from the
    // table too does nothing.
    for (const Apre& a : aperture)
        if (a.indice == indice) aprifinestra(QString::fromLatin1(a.finestra));
}
