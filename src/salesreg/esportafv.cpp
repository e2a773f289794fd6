/*
 * Goes through the sales register, keeps the documents of clients with a tax code and no VAT
 * number, and prints them or writes them to a file. esegui reads the chosen option and has
 * righeesportazione build the lines, which then go to the printer or through
 * scrivifileesportazione to disk. The output kind is passed along because it decides the layout of
 * a line, the file's extension and whether a heading goes first.
 */
#include "salesreg/esportafv.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/chiusura.h"
#include "common/codifica.h"
#include "common/controlli.h"
#include "common/filesicuro.h"
#include "common/messaggio.h"
#include "common/money.h"
#include "common/rec_conti.h"
#include "common/rec_installazione.h"
#include "common/rec_iva.h"
#include "common/shared.h"
#include "common/stato.h"
#include "company/preparafinestra.h"
#include "printing/rapporto.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Pads or cuts to the exact width, so a long value cannot push the later columns: at width 8, "42"
// gets six blanks and "123456789" becomes "12345678".
QString colonna(const QString& testo, int larghezza) {
    return testo.leftJustified(larghezza, QLatin1Char(' '), true);
}

// "##0.00": no thousands separator, the comma, a minus when negative.
QString totale(double valore) {
    return formattaimporto(Importo::dadouble(valore)).remove(QLatin1Char('.'));
}

} // namespace

QString intestazioneesportazione() {
    return QStringLiteral("Data       Numero  Codice fiscale         Importo  Nominativo");
}

QStringList righeesportazione(UscitaEsportazione uscita) {
    QStringList righe;
    apriiv();
    if (statoarchivio != 0) {
        chiudiiv();
        return righe;
    }
    // One document may have several rows, and index 2 brings equal numbers together: 5, 5, 6 gives
    // two lines. Only the number of the last row kept is compared, so this depends on the reading
    // order.
    QString ultimo = QStringLiteral("0");
    RecIv riga;
    // Goes before the first row, so that the first ModeNext reads it.
    VmxBOF(hiv, 2);
    while (leggirecord(hiv, 2, vmx::ModeNext, QString(), riga) == 0) {
        RecPc cliente;
        // A row whose client is no longer in the chart gives nothing.
        if (leggirecord(hpc, 0, vmx::ModeEqual, riga.cliente, cliente) != 0) continue;
        // A VAT number made of blanks counts as none. Rows dropped here leave ultimo as it was.
        if (cliente.codice_fiscale.isEmpty() || !cliente.partita_iva.trimmed().isEmpty()) continue;
        if (riga.numero_documento != ultimo) {
            // Going through a number drops leading zeros: "000042" is shown as "42".
            const QString numero = QString::number(riga.numero_documento.toLongLong());
            // The fixed line is 11 + 8 + 16 + 14 + 2 + 30 = 81 characters, and the heading's words
            // are spaced to these widths: change them together. The csv fields keep their own
            // length.
            if (uscita == UscitaEsportazione::Csv)
                righe.append(QStringList{riga.data_documento, numero, cliente.codice_fiscale,
                                         totale(riga.totale_documento), cliente.descrizione}
                                 .join(QLatin1Char(';')));
            else
                righe.append(
                    colonna(riga.data_documento, 11) + colonna(numero, 8) +
                    colonna(cliente.codice_fiscale, 16) +
                    totale(riga.totale_documento).rightJustified(14, QLatin1Char(' '), true) +
                    QStringLiteral("  ") + colonna(cliente.descrizione, 30));
        }
        ultimo = riga.numero_documento;
    }
    chiudiiv();
    return righe;
}

QString percorsoesportazione(UscitaEsportazione uscita) {
    return cartelladati + QStringLiteral("Temp/DatiFattureVendita") +
           (uscita == UscitaEsportazione::Csv ? QStringLiteral(".csv") : QStringLiteral(".txt"));
}

bool scrivifileesportazione(const QString& percorso, const QStringList& righe) {
    // The result is not looked at: a folder that cannot be made shows up as a failed open below.
    QDir().mkpath(QFileInfo(percorso).absolutePath());
    FileSicuro file(percorso);
    // The whole text is encoded first, so one comparison of sizes tells whether all the bytes were
    // taken. With no Text flag the CRLF goes out as given.
    QByteArray dati;
    for (const QString& riga : righe)
        dati += inwindows1252(riga) + "\r\n";
    if (file.open(QIODevice::WriteOnly) && file.write(dati) == dati.size() && salvafile(file))
        return true;
    // Read before cancelWriting, which may put its own error in place of the one that stopped the
    // writing.
    const QString errore = file.errorString();
    file.cancelWriting();
    messaggio(errore, 48, QStringLiteral("Errore"));
    return false;
}

ESPORTAFV::ESPORTAFV(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ESPORTAFV"));
    setWindowTitle(QStringLiteral("Esportazione/stampa dati fatture vendita"));
    auto* gruppo = new QButtonGroup(this);
    Option1 = creaopzione(gruppo, this, "Option1", QStringLiteral("Stampa"));
    Option2 = creaopzione(gruppo, this, "Option2", QStringLiteral("Crea file testo dei dati"));
    Option3 = creaopzione(gruppo, this, "Option3", QStringLiteral("Crea file csv dei dati"));
    Label1 = new QLabel(QStringLiteral("Sono considerate solo le fatture vendita di clienti con "
                                       "fodice fiscale registrato e senza p.iva"),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    command1 = creapulsante(this, "command1", QStringLiteral("OK"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"));
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(Option1);
    colonna->addWidget(Option2);
    colonna->addWidget(Option3);
    colonna->addWidget(Label1);
    colonna->addLayout(rigapulsanti({command1, Command2}));
    Option1->setChecked(true);
    connect(command1, &QPushButton::clicked, this, &ESPORTAFV::esegui);
    pulsantechiusura(Command2, this);
    installaguida(this, QStringLiteral("ESPORTAFV"));
    preparafinestra(this);
}

void ESPORTAFV::esegui() {
    if (Option1->isChecked()) {
        QStringList pagina{QString(), letturadataz.ragione_sociale, QString(),
                           intestazioneesportazione()};
        {
            // Lives only in this block, so it has ended when the printout starts.
            const Clessidra clessidra;
            pagina += righeesportazione(UscitaEsportazione::Stampa);
        }
        // One list however long: the surface carries it on.
        stampapagine(windowTitle(), {pagina}, true, std::nullopt, Fogli::ConBordo);
        return;
    }
    const UscitaEsportazione uscita =
        Option2->isChecked() ? UscitaEsportazione::Testo : UscitaEsportazione::Csv;
    QStringList righe;
    bool scritto = false;
    {
        const Clessidra clessidra;
        // The csv file has no heading. When no document matches, the text file holds the heading
        // alone and the csv file is empty, and both are still reported as written.
        if (uscita == UscitaEsportazione::Testo) righe.append(intestazioneesportazione());
        righe += righeesportazione(uscita);
        scritto = scrivifileesportazione(percorsoesportazione(uscita), righe);
    }
    // A failure has already been told by scrivifileesportazione.
    if (scritto)
        messaggio(QStringLiteral("Il file è stato registrato in: ") +
                      QDir::toNativeSeparators(percorsoesportazione(uscita)) + QString(100, ' '),
                  64, QString());
}
