// The windows "Stampa parametrica clienti" and "Stampa parametrica fornitori": one printed
// line per client (supplier) account of the chart, in name order, with the columns the user
// ticks, laid out in the standard report frame.
#pragma once

#include "common/rec_conti.h"
#include "parties/anagrafica.h"
#include "printing/rapporto.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>
#include <set>

class QCheckBox;
class QLabel;
class QPushButton;

struct ColonnaStampa {
    int indice;               // of its box in Check2
    const char* didascalia;   // of the box, UTF-8
    QString RecPc::*campo;    // the account's field
    const char* intestazione; // column heading, UTF-8; "" for a blank heading
    int larghezza;            // characters, one more than the longest value the forms accept
};

// In the order the columns stand on the line.
inline constexpr std::array<ColonnaStampa, 12> colonnestampa{{
    {0, "Ragione sociale", &RecPc::descrizione, "Ragione sociale", 31},
    {1, "2° rigo ragione sociale", &RecPc::descrizione2, "", 31},
    {2, "Indirizzo", &RecPc::indirizzo, "Indirizzo", 31},
    {3, "CAP", &RecPc::cap, "CAP", 6},
    {4, "Città", &RecPc::citta, "Città", 26},
    {5, "Provincia", &RecPc::provincia, "", 3},
    {6, "Partita iva", &RecPc::partita_iva, "P. iva", 12},
    {7, "Codice fiscale", &RecPc::codice_fiscale, "Codice fiscale", 17},
    {8, "Telefono", &RecPc::telefono, "Telefono", 25},
    {9, "Fax", &RecPc::fax, "Fax", 25},
    {13, "Email", &RecPc::email, "Email", 41},
    {10, "Condizioni pagamento", &RecPc::pagamento, "Pagamento", 31},
}};

// The ticked boxes by their Check2 indices.
using ColonneSpuntate = std::set<int>;

// The sum of the ticked columns' widths.
int16_t larghezzastampa(const ColonneSpuntate& spuntate);

// Each ticked column's text padded with blanks to its width. A text longer than its column
// (other writers of the chart may store one) is cut to the width, so every later column keeps
// its place.
QString lineaconto(const RecPc& conto, const ColonneSpuntate& spuntate);
QString lineaintestazioni(const ColonneSpuntate& spuntate);

// The frame: rule as wide as the line but at least 70, "Pag." with the number after one
// blank, and a line of blanks after the last closing rule.
SchemaRapporto schemastampaparametrica(Parte parte, const ColonneSpuntate& spuntate);

struct ContiStampa {
    QStringList righe;
    int16_t stato = 0; // of the read that ended the loop
};
// Reads "pc" (hpc) through letturapc on the name index to the first status other than 0,
// keeping the accounts of the party's kind.
ContiStampa contistampaparametrica(Parte parte, const ColonneSpuntate& spuntate);

// The loop ends at the end of the index only when the last read answered "no further record";
// any other status is a read failure and the listing printed is incomplete.
bool letturacompleta(int16_t stato);
QString avvisoletturaincompleta();

// Told before a listing that cannot fit the page even landscape at the smallest size.
QString avvisolarghezza();

// "OK": the message when no column is ticked; otherwise the listing with the hourglass, on
// the preview (shown modally) or straight to the printer, then the warning when the reading
// stopped on a failure.
void stampaparametrica(const QString& titolo, Parte parte, const ColonneSpuntate& spuntate,
                       bool anteprima);

class StampaParametrica : public QWidget {
    Q_OBJECT
public:
    // By index as the boxes are numbered; 11 and 12 have no box.
    std::array<QCheckBox*, 14> Check2{};
    QCheckBox* Check1;           // "Anteprima di stampa"
    QPushButton* command1;       // "OK"
    QPushButton* Command2;       // "&Annulla"
    QLabel* Label13;             // the line width
    QLabel* didascalialarghezza; // its caption

    ColonneSpuntate spuntate() const;

protected:
    StampaParametrica(Parte parte, const char* nome, const QString& titolo, QWidget* parent);

private:
    void aggiornalarghezza();

    Parte parte_;
};

class sps : public StampaParametrica {
    Q_OBJECT
public:
    explicit sps(QWidget* parent = nullptr)
        : StampaParametrica(Parte::Cliente, "sps", QStringLiteral("Stampa parametrica clienti"),
                            parent) {}
};

class spsforn : public StampaParametrica {
    Q_OBJECT
public:
    explicit spsforn(QWidget* parent = nullptr)
        : StampaParametrica(Parte::Fornitore, "spsforn",
                            QStringLiteral("Stampa parametrica fornitori"), parent) {}
};
