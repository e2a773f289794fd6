// Finding an issued document by kind, series and number, and its client by code: what the
// viewing, reprint, revision, cancellation and proforma windows share, with the kind, series
// and number boxes they all carry.
#pragma once

#include "documents/documento.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;
struct RecPc;
struct RecXx;

// The number as "xx" indexes it: five digits ("00012"), or in the separate series "2" and four
// digits ("20012").
QString testonumerodocumento(int numero, bool sezionale);

// Reads the document of that kind (1 to 3: the index key of "xx" that holds its numbers), series
// and number into letturaxx, leaving the key text in valorepassato, the index in indicedocumento
// and the status in esitodocumento. Answers the document's primary key; "" when there is none (or
// the number is 0).
QString trovadocumento(TipoDocumento tipo, int numero, bool sezionale);

// The chart entry of a document's client; false when it is no longer in the chart.
bool clientedocumento(const QString& codice, RecPc& voce);
// A beep and "Il nominativo non risulta registrato nel piano dei conti".
void nominativomancante();
// A found document's client by its code into the label; when it is no longer in the chart, a
// beep, "Il nominativo non risulta registrato nel piano dei conti" and the focus back on the
// number box.
void mostraclientedocumento(const QString& codice, QLabel* etichetta, QWidget* casella);

// Of a document read as kind tipo: its number field and its date as "dd/mm/yyyy" ("" when
// empty).
QString numerorecord(const RecXx& documento, TipoDocumento tipo);
QString datadocumento(const RecXx& documento, TipoDocumento tipo);

// Runs azione when the box is left for another box of its window (not for a message box).
void allauscitadocumento(QWidget* casella, std::function<void()> azione);
// And when it gets the focus.
void allentratadocumento(QWidget* casella, std::function<void()> azione);

// The kind options, the separate-series box and the number box of the windows that find a
// document by number.
class SceltaDocumento : public QObject {
    Q_OBJECT
public:
    // The options in a row at riga, the series box at its right, the number on the next row.
    SceltaDocumento(QWidget* finestra, QGridLayout* griglia, int riga);
    QRadioButton* Option1;
    QRadioButton* Option2;
    QRadioButton* Option3;
    QCheckBox* Check15;
    QLineEdit* text3;

    TipoDocumento tipo() const;
    int numero() const;
    bool sezionale() const;
    // trovadocumento with the boxes' values.
    QString trova() const;
    // The search of the number box left with a number: not found, a beep and the focus back
    // (""); found, its client in cliente and, when given, its date in data. Answers the key,
    // with the document in letturaxx.
    QString cercaemostra(QLabel* cliente, QLabel* data = nullptr);

signals:
    void tipocambiato();  // another option chosen
    void seriecambiata(); // the series box clicked
};
