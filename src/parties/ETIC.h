// The window "Etichette": address labels on sheets laid out as a grid of equal cells, with the
// text typed by hand or the name and address of the selected clients or suppliers, previewed
// on a page of its own and printed straight to the printer; the sheet layout is saved to and
// loaded from an "eti" file.
#pragma once

#include "parties/etichette.h"
#include "printing/superficie.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class VistaPagine;

class ETIC : public QWidget {
    Q_OBJECT
public:
    explicit ETIC(QWidget* parent = nullptr);
    ~ETIC() override;

    QTabWidget* TabPro1;
    // "Etichette"
    QRadioButton *Option8, *Option9, *Option10, *Option11; // paper kinds 1 to 4
    QLineEdit* text25;                                     // custom sheet height, mm
    QLineEdit *text1, *text2, *text3, *text4, *text5, *text6;
    QPushButton* command1; // "Font"
    QLabel* Label2;
    QComboBox* Combo1;
    QRadioButton *Option1, *Option2, *Option12; // "Manuale", "Clienti", "Fornitori"
    QLineEdit *testo1, *testo2, *testo3, *testo4, *testo5;
    QRadioButton *Option6, *Option7; // "Singola", "Circolare"
    QLabel* Label13;
    QLineEdit* text7;
    QPushButton* Command3; // "Apri"
    QPushButton* Command2; // "Salva"
    // "Nominativi"
    QListWidget* List1;
    QPushButton* Command6;
    // "Anteprima"
    VistaPagine* VSPrinter1;
    QPushButton* Command4; // "&Stampa"
    QPushButton* Command5; // "&Annulla"
    QLabel* Label39;

    Superficie& superficie() { return superficie_; }
    const Carattere& carattere() const { return carattere_; }
    int tipocarta() const;
    // The layout as the controls hold it.
    LayoutEtichette layout() const;

    void sceglitipocarta(int tipo);
    void sceglicarattere();
    void mostracarattere();
    void anteprima();
    void stampa();
    void salva();
    void apri();
    void selezionatutto();

private:
    void sceglifonte(Parte parte);
    void sceglimanuale();
    void applica(const LayoutEtichette& layout, RigheEti lette);

    Superficie superficie_;
    Carattere carattere_;
};
