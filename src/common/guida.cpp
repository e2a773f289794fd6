/*
 * Opens the manual at the page that documents a given window, and starts external programs and
 * documents for the rest of the application. A window's name is looked up in a fixed table to get
 * a page, the configured reader's file name decides how that page is written on its command line,
 * and the two are joined when the reader is launched. Launching and document opening each pass
 * through a replaceable function held in this file, with Qt's own call used while none is set.
 */
#include "common/guida.h"

#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_param.h"
#include "common/shared.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Both are shared by the whole process and tested before each use; while one is empty, the Qt call
// is made instead.
AvviatoreProgramma avviatore;
ApritoreDocumento apritore;

// One page with the names of its windows in a single string, parted by exactly one blank: a
// doubled blank would put an empty name in the table.
struct Pagina {
    int numero;
    const char* finestre;
};

// Pages of the manual and the windows each one documents.
constexpr Pagina pagine[] = {
    {1, "ABOUT"},
    {5, "ANTEP VISSH2"},
    {6, "SCELTA APRIAZ APANNO PASS PASSW"},
    {7, "REGDATI Parges"},
    {8, "VALL2 COPIAPC cancella NUMERAZ"},
    {9, "TROVA sps VARPC LISTAPC"},
    {10, "VISREG ESPORTAFV REVERV varsi"},
    {11, "FATTELETTR"},
    {12, "ELENCO ELRIT"},
    {13, "CU2016 RUBRICA"},
    {14, "RPC"},
    {15, "anpc anpc1 STPC"},
    {16, "MCFA MCFA2 MCFAW MCFAW2 STRIA vistiva"},
    {18, "mcfv mcfv2 STRIV"},
    {19, "MCCA MCCA2"},
    {20, "mcCV mccv2 REGXX"},
    {21, "ANN MCINTRA MCREVERSE"},
    {22, "REGPF"},
    {23, "ANNPP PAGINC PAGMAN"},
    {24, "STAPP STAPP2 VISPP"},
    {25, "PROGRES riep2 riep3 riepRE STASCHE"},
    {26, "rtiva"},
    {27, "LIQIVA LIQIVAXX"},
    {28, "LIQIVA1 REGCRED VIVA"},
    {30, "REGSCA REGSCA2"},
    {31, "VARSCA"},
    {33, "STSCAD VISSCA"},
    {35, "RCLIENTE VARCLI"},
    {36, "VISCLI"},
    {37, "SOLL"},
    {38, "regforn varforn"},
    {39, "spsforn visforn"},
    {40, "ANNCC REGCC REGMOVCC REGMVCC2 VARCC VISCC"},
    {41, "ANNMOVCA STAMOVCA STAMOVCC"},
    {42, "VISMOVCA VISMOVCC"},
    {43, "CARPROF EMSERV"},
    {44, "ANNDOC ELDOC RISTDOC2 VISDOC"},
    {45, "REGSCHE2"},
    {46, "REGVISUAL"},
    {49, "SITCC"},
    {51, "Foglio FOGLIO2 fogliod1 fogliod2 fogliod3"},
    {71, "REGBENE VARBENE"},
    {72, "AMMBENE ANNAMM ANNBENE VISBENE"},
    {73, "DIMISBENE ELENBENE PIANOBENE RIEPBENE STABENE"},
    {74, "ANNRAK REGRAK VISRAK"},
    {75, "AGENDA"},
    {76, "REGPAG"},
    {78, "ETIC"},
    {82, "NOTES NOTES2 PARNOTE1 PARNOTE2"},
    {83, "BACK1 BACK2"},
};
// The page given for a window that the table does not list.
constexpr int paginagenerale = 3;

// Built on the first call and kept until the program ends, so the reference stays valid. Keys are
// upper-cased because the list mixes cases; a name listed under two pages would keep the later
// one, as insert replaces.
const QHash<QString, int>& tabellapagine() {
    static const QHash<QString, int> tabella = [] {
        QHash<QString, int> t;
        for (const auto& p : pagine)
            for (const auto& nome : QString::fromLatin1(p.finestre).split(u' '))
                t.insert(nome.toUpper(), p.numero);
        return t;
    }();
    return tabella;
}

} // namespace

// Names come out as written in the table, in page order, not upper-cased as the lookup keys are.
QStringList finestreguida() {
    QStringList nomi;
    for (const auto& p : pagine)
        nomi += QString::fromLatin1(p.finestre).split(u' ');
    return nomi;
}

// Case does not matter: "parges" becomes "PARGES" and gives 7, while an unlisted name gives 3.
int paginaguida(const QString& nome) {
    return tabellapagine().value(nome.toUpper(), paginagenerale);
}

// The order of the names is the order of preference: with both okular and zathura installed,
// okular is returned. An empty cartelle makes Qt search the PATH; an empty result means none was
// found.
QString cercalettorepdf(const QStringList& cartelle) {
    for (const char* nome : {"evince", "okular", "qpdfview", "zathura"}) {
        const QString trovato = QStandardPaths::findExecutable(QString::fromLatin1(nome), cartelle);
        if (!trovato.isEmpty()) return trovato;
    }
    return {};
}

// The reader is recognised by its file name alone, without folder, last extension or case:
// "/usr/bin/okular" with page 7 gives "-p", "7" and the manual.
QStringList argomentilettore(const QString& lettore, int pagina, const QString& manuale) {
    const QString nome = QFileInfo(lettore).completeBaseName().toLower();
    const QString numero = QString::number(pagina);
    if (nome == QLatin1String("evince")) return {QStringLiteral("--page-label=") + numero, manuale};
    if (nome == QLatin1String("okular")) return {QStringLiteral("-p"), numero, manuale};
    if (nome == QLatin1String("zathura")) return {QStringLiteral("-P"), numero, manuale};
    // qpdfview reads the page from a "#" after the file's name.
    if (nome == QLatin1String("qpdfview")) return {manuale + QLatin1Char('#') + numero};
    // Matched by prefix, so that "AcroRd32.exe", reduced to "acrord32", is recognised whatever
    // digits follow.
    if (nome.startsWith(QLatin1String("acrord")) || nome.startsWith(QLatin1String("acrobat")))
        return {QStringLiteral("/n"), QStringLiteral("/a"),
                QStringLiteral("page=%1=openactions").arg(pagina), manuale};
    // A reader whose page option is not known still opens the file.
    return {manuale};
}

QString testolettoremancante() {
    return QStringLiteral("Non è stato trovato Acrobat Reader. Verificare il percorso nei "
                          "parametri.\n\nIl programma che apre il manuale si indica in "
                          "\"Parametri di gestione\", alla voce \"Percorso completo del "
                          "programma AcroRd32.exe per lettura file PDF\": per esempio "
                          "/usr/bin/evince, /usr/bin/okular, /usr/bin/qpdfview o "
                          "/usr/bin/zathura.");
}

void apriguida(const QString& nome) {
    // F1 typed again while the message that the manual cannot be opened is up says it once.
    static bool detto = false;
    // The whole request is dropped here, before the paths are looked at again.
    if (detto) return;
    const auto avvisa = [](const QString& testo) {
        detto = true;
        messaggio(testo, 48, QString());
        detto = false;
    };
    // The name is appended directly, so cartelladati must already end with a separator.
    const QString manuale = cartelladati + QStringLiteral("manualeTarvo9professionisti.pdf");
    if (!QFileInfo(manuale).isFile()) {
        avvisa(QStringLiteral("Il manuale non è stato trovato: ") + manuale);
        return;
    }
    const QString lettore = letturaparam.pg_percorso_acrobat;
    // A bare "evince" is looked for in the current folder, not in the PATH, so the parameter needs
    // the full path.
    if (lettore.isEmpty() || !QFileInfo(lettore).isFile()) {
        avvisa(testolettoremancante());
        return;
    }
    // No shell: the path reaches the reader as one argument, blanks and quotes included. A
    // reader that will not start shows nothing of its own.
    avviaprogramma(lettore,
                   argomentilettore(lettore, paginaguida(nome), QDir::toNativeSeparators(manuale)));
}

// The program is started detached and goes on running after this one closes; true says only that
// it started.
bool avviaprogramma(const QString& programma, const QStringList& argomenti) {
    if (avviatore) return avviatore(programma, argomenti);
    return QProcess::startDetached(programma, argomenti);
}

// Goes through the QUrl form, so a replacement set for opening sees local files too. fromLocalFile
// keeps a "#" in a file's name as part of the path.
bool apridocumento(const QString& percorso) {
    return apridocumento(QUrl::fromLocalFile(percorso));
}

bool apridocumento(const QUrl& indirizzo) {
    if (apritore) return apritore(indirizzo);
    return QDesktopServices::openUrl(indirizzo);
}

// Replaces the launcher for every later call; an empty one brings back QProcess.
void impostaavviatoreprogramma(AvviatoreProgramma a) {
    avviatore = std::move(a);
}
void impostaapritoredocumento(ApritoreDocumento a) {
    apritore = std::move(a);
}
