// The window "Fattura elettronica pubblica amministrazione": one invoice to a public body,
// typed on ten pages. The window holds nothing of its own: it reads its controls into a
// StatoFattura, runs the function of the event and writes the state back.
#pragma once

#include "einvoice/statofattura.h"

#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>

class CasellaNome;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

class FATTELETTR : public QWidget {
    Q_OBJECT
public:
    explicit FATTELETTR(QWidget* parent = nullptr);

    StatoFattura stato() const;
    // Writes the state into the controls, running the check-box rules as a click does.
    void impostastato(const StatoFattura& s);

    // The controls by name (tests and the handlers find every other control so).
    QLineEdit* casella(const QString& nome) const;

    QTabWidget* TabPro1;
    QTreeWidget *XPLV1, *XPLV2, *XPLV3, *XPLV4, *XPLV5, *XPLV6, *XPLV7, *XPLV8;
    QLabel* LabelXXX;
    QPlainTextEdit* Text1ww;
    QComboBox* Combo1;
    QComboBox* Combo12;
    QRadioButton *Option1, *Option2, *Option5, *Option6;
    QPushButton* command1;  // "Nuova fattura"
    QPushButton* command2;  // "&Annulla"
    QPushButton* command51; // "Apri"
    QPushButton* command52; // "Salva"
    QPushButton* Command50; // "Generazione file xml"
    QPushButton* XPButton2019;
    QPushButton* Command12; // "Sfoglia"
    QPushButton *command10, *command11, *XPButton201, *XPButton202, *XPButton203, *XPButton204,
        *XPButton207, *XPButton2010;
    QPushButton *XPButton208, *XPButton209, *XPButton206;
    QPushButton *XPButton2011, *XPButton2012, *XPButton2013, *XPButton2014;
    QPushButton *XPButton2016, *XPButton2015, *XPButton2017, *XPButton2018;
    CasellaNome* nomecommittente;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    // The pages (paginefattura.cpp).
    void paginacedente();
    void paginadocumento();
    void paginarighe();
    void paginariferimenti();
    void paginaritenute();
    void paginariepilogo();
    void paginapagamento();
    void paginaddt();
    void paginafile();
    void paginaguida();

    // Control makers: each names the control, gives it its caption as buddy and puts both in
    // the grid at the next place of the row.
    // Caption and box pairs run `coppie` to a row.
    struct Griglia {
        QWidget* pagina;
        QGridLayout* griglia;
        int coppie = 2;
        int riga = 0;
        int colonna = 0;
    };
    // A grid in the page's column, or in `dove`.
    Griglia griglia(QWidget* pagina, int coppie = 2, QBoxLayout* dove = nullptr);
    void acapo(Griglia& g);
    void metti(Griglia& g, QWidget* w, const QString& didascalia, const char* nome,
               int campata = 1);
    QLineEdit* testo(Griglia& g, const char* nome, const QString& didascalia, int lunghezza);
    QLineEdit* numero(Griglia& g, const char* nome, const QString& didascalia, int interi = 12,
                      int decimali = 2);
    QLineEdit* data(Griglia& g, const char* nome, const QString& didascalia);
    QComboBox* elenco(Griglia& g, const char* nome, const QString& didascalia,
                      const QStringList& voci);
    QCheckBox* spunta(Griglia& g, const char* nome, const QString& didascalia);
    QLabel* nota(Griglia& g, const QString& testo, int campata = 2);
    QPushButton* pulsante(QWidget* genitore, const char* nome, const QString& didascalia);
    QTreeWidget* lista(QWidget* genitore, const char* nome,
                       const std::vector<std::pair<QString, int>>& colonne);

    // Runs an operation on the state and shows the result.
    void esegui(const std::function<void(StatoFattura&)>& operazione);
    void aggiornaabilitazioni();
    void rifocalizza(QWidget* w);
    void uscita(QLineEdit* c);
    void entrata(QLineEdit* c);
    void connetti();
    void collegariferimenti();
    void nuovafatturachiesta();
    void scegliallegato();
    void caricafattura();
    void opzione(QRadioButton* scelta, QRadioButton* altra);
    static int primaselezionata(const QTreeWidget* lista);

    QWidget* ritorno_ = nullptr;                    // the refused box the focus is going back to
    Qt::FocusReason motivo_ = Qt::OtherFocusReason; // why the box being left lost the focus
    QSet<QString> numeri_;                          // the number boxes
    QSet<QString> cifre_;                           // the boxes that take digits only
    QSet<QString> senzasegni_;                      // the boxes that refuse "°" and "^"
    // Split payment ticked by its click disables deferred VAT; ticked as the window opens it
    // does not.
    bool splitcliccato_ = false;
};
