// The window "Etichette": address labels on sheets laid out as a grid of equal cells, with the
// text typed by hand or the name and address of the selected clients or suppliers, previewed
// on a page of its own and printed straight to the printer; the sheet layout is saved to and
// loaded from an "eti" file.
#pragma once

#include "parties/anagrafica.h"
#include "parties/eti.h"
#include "printing/superficie.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class VistaPagine;
struct RecPc;

// The labels one print may hold.
inline constexpr int massimoetichette = 20000;

// Lengths handed to the surface: millimetres at 56.7 twips, inches at 1440.
inline constexpr double twipsmm = 56.7;

// The typed label: the five lines, empty ones included, joined by a carriage return.
QString testoetichetta(const std::array<QString, 5>& righe);
// An account's label: name, the second name line when it is not empty, address, then postcode,
// city and province, a blank between each (kept when the province is empty).
QString testoetichetta(const RecPc& conto);

// An item of the names list: name and address in 31 columns each (longer ones cut to 30 and
// a blank), the city, 50 blanks and the five-character code; every "&" doubled. The code
// stays the last five characters.
QString vocenominativo(const RecPc& conto, const QString& codice);
QString codicedavoce(const QString& voce);
// Every client or supplier of the chart, in name order, as items of the names list.
QStringList vocinominativi(Parte parte);

// The labels of the listed accounts, read by code, copie each one after another; an account
// that cannot be read gives none. Nothing when they would be more than massimoetichette.
std::optional<QStringList> raccoltaetichette(const QStringList& codici, int copie);

// Font, paper height and margins of the layout on the surface; the paper width stays.
void impostafoglio(Superficie& superficie, const LayoutEtichette& layout);
// One sheet with the typed label in every cell and all borders, kept for the preview.
void anteprimaetichette(Superficie& superficie, const LayoutEtichette& layout);
// The labels over as many sheets as they need, one sheet a page, sent to the printer as the
// document ends. No labels: an empty document.
void stampaetichette(Superficie& superficie, const LayoutEtichette& layout,
                     const QStringList& etichette);

class ETIC : public QWidget {
    Q_OBJECT
public:
    explicit ETIC(QWidget* parent = nullptr);
    ~ETIC() override;

    // The common dialogs; tests put their own answers here. The font dialog answers the chosen
    // font, nothing when cancelled; the file dialogs a path, "" when cancelled.
    static inline std::function<std::optional<QFont>(const QFont& attuale, QWidget* genitore)>
        dialogocarattere;
    static inline std::function<QString(QWidget* genitore)> dialogoapri;
    static inline std::function<QString(QWidget* genitore)> dialogosalva;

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
