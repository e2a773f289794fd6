// The window "Esportazione/stampa dati fatture vendita": one line per sales document of a client
// with a tax code and no VAT number, printed, or written to "Temp" of the data folder as a text
// file of fixed columns or as a ";" file.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;
class QRadioButton;

enum class UscitaEsportazione { Stampa, Testo, Csv };

// The heading of the printout and of the text file.
QString intestazioneesportazione();
// The document lines, in the order of the document number: 81 fixed columns, or ";" fields.
QStringList righeesportazione(UscitaEsportazione uscita);
// Writes the lines in Windows-1252 with CRLF, replacing the file only once it is whole. On
// failure the system's text of it is shown titled "Errore" and false comes back.
bool scrivifileesportazione(const QString& percorso, const QStringList& righe);
// Where each file goes.
QString percorsoesportazione(UscitaEsportazione uscita);

class ESPORTAFV : public QWidget {
    Q_OBJECT
public:
    explicit ESPORTAFV(QWidget* parent = nullptr);

    QRadioButton* Option1; // "Stampa"
    QRadioButton* Option2; // "Crea file testo dei dati"
    QRadioButton* Option3; // "Crea file csv dei dati"
    QPushButton* command1; // "OK"
    QPushButton* Command2; // "&Annulla"
    QLabel* Label1;

    void esegui();
};
