// "Parametri di gestione": the installation parameters and the workstation's file "rr".
#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

struct DatiParametri;

// The surroundings of the window. By default the fonts the system prints with and the folder
// of the running program; tests put their own answers in place.
struct AmbienteParges {
    std::function<QStringList()> caratteri;
    std::function<QString()> cartellaprogramma; // ending with "/"
};

// Replaces the defaults; an empty function keeps its default.
void impostaambienteparges(AmbienteParges ambiente);

class Parges : public QWidget {
    Q_OBJECT
public:
    explicit Parges(QWidget* parent = nullptr);

    QTabWidget* SSTab1;
    // "Ambiente"
    QLabel* Label22; // colour swatch
    QPushButton* command8;
    QRadioButton* Option5; // no background style
    QRadioButton* Option6; // style 1
    QRadioButton* Option19;
    QRadioButton* Option20;
    QRadioButton* Option3; // notebook
    QRadioButton* Option4; // note cards
    QCheckBox* Check21;
    QCheckBox* Check11;
    QCheckBox* Check12;
    QCheckBox* Check4A;
    QCheckBox* Check55;
    QCheckBox* check60;
    QLineEdit* text800; // backup reminder days
    // "Stampante"
    QComboBox* Combo77; // print font
    QLabel* Label11;
    QLineEdit* text50;  // size
    QLineEdit* text51;  // lines per page
    QLineEdit* text801; // top margin
    QLineEdit* text802; // left margin
    QRadioButton* Option10;
    QRadioButton* Option11;
    QComboBox* Combo5; // preview zoom
    // "Contabile"
    QLineEdit* text1; // smallest VAT debt paid
    QCheckBox* Check28;
    QCheckBox* check7;
    QCheckBox* Check80;
    // "Rete"
    QRadioButton* Option1; // single user
    QRadioButton* Option2; // network
    QPushButton* Command9;
    QLabel* Label28;
    QLabel* Label29; // the program file on the server
    QLabel* Label2;
    // "Immagine"
    QRadioButton* Option7;
    QRadioButton* Option8;
    QRadioButton* Option9;
    QCheckBox* Check17;
    QCheckBox* Check18;
    QCheckBox* Check19;
    QLineEdit* TEXT700;
    // "Posta elettr."
    QRadioButton* Option242;
    QRadioButton* Option243;
    QRadioButton* Option244;
    QLabel* Label38;
    // "Excel/PDF"
    QCheckBox* Check25;
    QLabel* Label39;
    QLabel* Label32;
    QPushButton* Command12;
    QLabel* Label49xx;
    QLabel* Label48xx;
    QPushButton* XPButton204xx;

    QPushButton* command1;
    QPushButton* Command2;

private:
    QWidget* paginaambiente();
    QWidget* paginastampante();
    QWidget* paginacontabile();
    QWidget* paginarete();
    QWidget* paginaimmagine();
    QWidget* paginaposta();
    QWidget* paginaexcel();
    void mostra(const DatiParametri& dati);
    DatiParametri leggi() const;
    void mostracolore();
    void scegliprogramma(QLabel* percorso, const QString& file, const QString& cartella);
    void aggiornarete();
    void salva();
    void chiudi();

    QColor colore;
};
