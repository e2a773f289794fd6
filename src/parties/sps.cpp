/*
 * Prints the clients or suppliers of the chart as fixed-width text lines holding the columns the
 * user ticks. The window makes one tick box for each entry of colonnestampa, shows the total width
 * as ticks change and, on OK, hands the ticked indices to stampaparametrica. That reads the
 * accounts into lines, builds the heading, picks an orientation and sends the pages to preview or
 * print. Heading and account lines walk the same table with the same widths, which keeps them
 * aligned. The reading leaves its last record and status in the shared letturapc and
 * statoarchivio.
 */
#include "parties/sps.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/chiusura.h"
#include "common/controlli.h"
#include "common/messaggio.h"
#include "common/rec_conti.h"
#include "common/shared.h"
#include "common/stato.h"
#include "company/preparafinestra.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace {

// The last argument cuts longer text, so the result is exactly larghezza long: at width 5 "Roma"
// gives "Roma " and "Milano" gives "Milan".
QString cella(const QString& testo, int larghezza) {
    return testo.leftJustified(larghezza, QLatin1Char(' '), true);
}

bool spuntata(const ColonneSpuntate& spuntate, const ColonnaStampa& colonna) {
    return spuntate.contains(colonna.indice);
}

} // namespace

// The sum is an int in C++, hence the cast back to int16_t. With nothing ticked it is 0, which
// stampaparametrica uses as its test.
int16_t larghezzastampa(const ColonneSpuntate& spuntate) {
    int16_t somma = 0;
    for (const ColonnaStampa& colonna : colonnestampa)
        if (spuntata(spuntate, colonna)) somma = static_cast<int16_t>(somma + colonna.larghezza);
    return somma;
}

// Columns come out in table order, not in the order they were ticked; campo is a pointer to the
// member of RecPc to print.
QString lineaconto(const RecPc& conto, const ColonneSpuntate& spuntate) {
    QString linea;
    for (const ColonnaStampa& colonna : colonnestampa)
        if (spuntata(spuntate, colonna)) linea += cella(conto.*colonna.campo, colonna.larghezza);
    return linea;
}

QString lineaintestazioni(const ColonneSpuntate& spuntate) {
    QString linea;
    for (const ColonnaStampa& colonna : colonnestampa)
        if (spuntata(spuntate, colonna))
            linea += cella(QString::fromUtf8(colonna.intestazione), colonna.larghezza);
    return linea;
}

SchemaRapporto schemastampaparametrica(Parte parte, const ColonneSpuntate& spuntate) {
    // The line is never shorter than 70, so the blanks after the title never fall below 14: a
    // width of 55 gives 70 and 14, a width of 120 gives 120 and 64.
    const int riga = std::max<int>(larghezzastampa(spuntate), 70);
    SchemaRapporto schema;
    schema.titolo = parte == Parte::Cliente ? QStringLiteral("STAMPA CLIENTI")
                                            : QStringLiteral("STAMPA FORNITORI");
    schema.lunghezzariga = riga;
    schema.spaziprimatitolo = 20;
    schema.spazidopotitolo = riga - 56;
    schema.numeropagina = NumeroPagina::SenzaSpazio;
    schema.colonne = lineaintestazioni(spuntate);
    schema.rigafinale = QString(riga, QLatin1Char(' '));
    return schema;
}

ContiStampa contistampaparametrica(Parte parte, const ColonneSpuntate& spuntate) {
    const QString tipo = tipoparte(parte);
    ContiStampa conti;
    VmxBOF(hpc, 1);
    // The status is assigned inside the condition so that the value that ended the loop survives;
    // it goes out in conti.stato, where letturacompleta can tell the end of the chart from a
    // failed read.
    while ((statoarchivio = leggirecord(hpc, 1, vmx::ModeNext, QString(), letturapc)) == 0)
        if (letturapc.tipo == tipo) conti.righe.append(lineaconto(letturapc, spuntate));
    conti.stato = statoarchivio;
    return conti;
}

bool letturacompleta(int16_t stato) {
    return stato == vmx::NotFound;
}

QString avvisoletturaincompleta() {
    return QStringLiteral(
        "La stampa è incompleta: errore di lettura dell'archivio del piano dei conti.");
}

QString avvisolarghezza() {
    return QStringLiteral(
        "La stampa supera la larghezza della pagina: alcune colonne non saranno stampate");
}

void stampaparametrica(const QString& titolo, Parte parte, const ColonneSpuntate& spuntate,
                       bool anteprima) {
    if (larghezzastampa(spuntate) == 0) {
        QApplication::beep();
        messaggio(QStringLiteral("Non è stato selezionato nessun dato da stampare"), 48,
                  QStringLiteral("Tarvo"));
        return;
    }
    // The wait cursor spans the reading and the page layout and is taken off before any message
    // opens. A return added in between would have to restore it as well.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ContiStampa conti = contistampaparametrica(parte, spuntate);
    const SchemaRapporto schema = schemastampaparametrica(parte, spuntate);
    // Holds schema and conti by reference and lays the lines out for a given number of rows. The
    // first layout, at righepagina, serves to choose the orientation; pagineadatte then gets the
    // function itself, so it can lay out again for the orientation chosen.
    const auto impagina = [&](int righe) { return impaginarapporto(schema, conti.righe, righe); };
    const OrientamentoAdatto adatto = orientamentoadatto(impagina(righepagina));
    const auto pagine = pagineadatte(impagina, righepagina, adatto.orientamento);
    QApplication::restoreOverrideCursor();
    // Only a warning: the print goes on after it.
    if (!adatto.entra) messaggio(avvisolarghezza(), 48, QString());
    stampapagine(titolo, pagine, anteprima, adatto.orientamento);
    // A failed read must not pass for the end of the chart.
    if (!letturacompleta(conti.stato)) messaggio(avvisoletturaincompleta(), 48, QString());
}

StampaParametrica::StampaParametrica(Parte parte, const char* nome, const QString& titolo,
                                     QWidget* parent)
    : QWidget(parent), parte_(parte) {
    const QString nomefinestra = QString::fromLatin1(nome);
    setObjectName(nomefinestra);
    setWindowTitle(titolo);
    auto* griglia = new QGridLayout(this);
    int posto = 0;
    for (const ColonnaStampa& colonna : colonnestampa) {
        auto* casella = new QCheckBox(QString::fromUtf8(colonna.didascalia), this);
        casella->setObjectName(QStringLiteral("Check2(%1)").arg(colonna.indice));
        Check2[colonna.indice] = casella;
        // Fills downwards, six boxes to a column: the eighth box, posto 7, goes to row 1, column
        // 1. Rows 6 to 8 are left for the width, the preview box and the buttons.
        griglia->addWidget(casella, posto % 6, posto / 6);
        ++posto;
        connect(casella, &QCheckBox::toggled, this, &StampaParametrica::aggiornalarghezza);
    }
    Label13 = new QLabel(this);
    Label13->setObjectName(QStringLiteral("Label13"));
    didascalialarghezza =
        creaetichetta(this, "Label14", QStringLiteral("Larghezza della stampa:"), Label13);
    // The label shows a bare number, so it borrows its caption as accessible name.
    Label13->setAccessibleName(didascalialarghezza->text());
    Check1 = new QCheckBox(QStringLiteral("Anteprima di stampa"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    command1 = creapulsante(this, "command1", QStringLiteral("OK"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"));
    griglia->addWidget(didascalialarghezza, 6, 0);
    griglia->addWidget(Label13, 6, 1);
    griglia->addWidget(Check1, 7, 0, 1, 2);
    griglia->addWidget(command1, 8, 0);
    griglia->addWidget(Command2, 8, 1);

    installaguida(this, nomefinestra);
    preparafinestra(this);
    connect(command1, &QPushButton::clicked, this,
            [this] { stampaparametrica(windowTitle(), parte_, spuntate(), Check1->isChecked()); });
    pulsantechiusura(Command2, this);
}

// Relies on the constructor having stored a box in Check2 for each indice of the table.
ColonneSpuntate StampaParametrica::spuntate() const {
    ColonneSpuntate indici;
    for (const ColonnaStampa& colonna : colonnestampa)
        if (Check2[colonna.indice]->isChecked()) indici.insert(colonna.indice);
    return indici;
}

// Adds up all the ticks again instead of adjusting the old figure, so the label matches what would
// be printed.
void StampaParametrica::aggiornalarghezza() {
    Label13->setText(QString::number(larghezzastampa(spuntate())));
}
