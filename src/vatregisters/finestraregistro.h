// What the two register print windows share: the month options, the page and numbering boxes,
// the range boxes and the progress label, with the handlers that tie them together. STRIV and
// STRIA add their own boxes and the print.
#pragma once

#include "vatregisters/registri.h"

#include <QWidget>
#include <array>

class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class FinestraRegistro : public QWidget {
    Q_OBJECT
public:
    std::array<QRadioButton*, 13> mese{}; // mese[1]..mese[12], "Gennaio".."Dicembre"
    QCheckBox* Check2;                    // "Anteprima di stampa"
    QCheckBox* Check3;                    // "Intestazione azienda "
    QCheckBox* Check1;                    // "Stampa definitiva"
    QCheckBox* Check4;                    // "Numerazione fogli dal n.:"
    QLineEdit* text10;                    // first page number
    QCheckBox* Check5;                    // "Stampa: <year>/numero"
    QCheckBox* Check25;                   // "Periodo di stampa"
    QLineEdit* text1x;                    // range start
    QLineEdit* text2x;                    // range end
    QLineEdit* text40;                    // "Salto righe iniziali:"
    QLineEdit* text2;                     // "Numero progressivo:"
    QLabel* Label1;                       // "Ultimo mese stampato:"
    QLabel* Label2;                       // the last month or end date printed definitively
    QPushButton* command1;                // "OK"
    QPushButton* Command2;                // "&Annulla"

    void stampamese() { stampa(false); }
    void stampaperiodo() { stampa(true); }

protected:
    // The print with the window's own choices added to opzioni().
    virtual void stampa(bool periodo) = 0;
    FinestraRegistro(const char* nome, const QString& titolo, QWidget* parent);
    // Lays the controls out, with the window's own boxes in their rows of extra.
    void completa(QGridLayout* extra);
    // The proposal from a progress counter: the next progressive number and the label.
    void mostraprogresso(const QString& chiave, int16_t posizione);
    // The option of the calendar month of today.
    void mesecorrente();
    // The controls as the print takes them.
    OpzioniRegistro opzioni() const;
    // OK: the range dates checked first when Check25 is ticked.
    bool periodovalido();

private:
    QButtonGroup* mesi_;
};
