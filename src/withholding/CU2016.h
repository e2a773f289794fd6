// "Certificazione Unica 2016": the frontispiece of the withholding agent, the recipients typed
// or loaded from the register, the saved entries, the telematic file and its printout. The
// work is done by the free functions of certificazione.h and stampacertificazione.h; the
// window holds the controls and carries their texts to and from them.
#pragma once

#include "withholding/certificazione.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

class CU2016 : public QWidget {
    Q_OBJECT
public:
    explicit CU2016(QWidget* parent = nullptr);

    QTabWidget* TabPro1;
    QPushButton *XPButton201, *XPButton202;

    // Tab 1.
    QRadioButton *Option10, *Option11, *Option12;
    QLineEdit *Text650, *Text651;
    QLineEdit *text1, *text3, *text500, *Text501, *Text4, *Text5, *Text6, *Text8, *Text9a, *Text9b,
        *Text8A, *Text8b;
    QLineEdit *Text601, *Text602, *Text605, *Text606;
    QComboBox* Combo601;
    QLineEdit *text7, *text9, *Text9x;
    QComboBox* combo2;

    // Tab 2 and the hidden panel.
    QTreeWidget* XPLV1;
    QLineEdit *Text701, *Text702, *Text703, *Text704, *Text705, *Text706;
    QLineEdit *Text709, *Text710, *Text711, *Text712, *Text713, *Text714, *Text715;
    QLineEdit *Text716, *Text717, *Text718, *Text719;
    QComboBox *Combo700, *Combo707, *Combo708, *Combo801, *Combo802, *Combo806;
    QCheckBox* Check803;
    QLineEdit *Text804, *Text805, *Text807, *Text808, *Text809;
    QLineEdit* Text810[14]; // Text810 to Text823
    QCheckBox* Check1xx;
    QPushButton *command3, *Command4, *Command5, *command6;
    QWidget* Picture3;

    // Tabs 3 to 5.
    QPushButton* Command50;
    QLabel* Label555;
    QLabel* Label999;
    QPushButton *XPButton2028, *XXButton;
    QRadioButton *Option3, *Option4;
    QCheckBox* Check999;
    QPlainTextEdit* Text1ww;

    QComboBox* Combo1; // hidden: the payees, each its name, 30 blanks and its key

    // The window's events, public for the tests that drive it.
    void inserisci();
    void variadati();
    void eliminariga();
    void rigaincampi(QTreeWidgetItem* riga);
    void caricadati();
    void salva();
    void apri();
    void generafile();
    void sfoglia();
    void stampa();
    void codicelasciato(); // text1 left

    DatiCertificazione dati() const;
    RigheCertificazione righe() const;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    QWidget* paginacontribuente();
    QWidget* paginapercipienti();
    QWidget* paginagenerazione();
    QWidget* paginastampa();
    void regolaprotocolli();
    QStringList rigadaicampi() const;
    void azzeracampi(bool anagrafici);
    void dopoinserimento();
    void aggiungiriga(const QStringList& celle);
    void aggiungirighe(const RigheCertificazione& righe);
    void controlladatalasciata(QLineEdit* casella);
};

// The text a window's row gives to the file and the saved entries, cell by cell.
QStringList cellecertificazione(const QTreeWidgetItem* riga);
