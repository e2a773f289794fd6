// The print-layout designer: the A4 canvas, the property panel, the preview tab and the
// layout's name with its storage buttons.
#pragma once

#include "printing/designer.h"
#include "printing/superficie.h"
#include "printing/tela.h"

#include <QWidget>

// Declares the designer widget, which keeps its working data, the indices of the current field and
// column, and the pointers to its controls as public members. The load and record functions for
// field and column take no arguments and return nothing, so they work through that shared state,
// and the indices must be right before a call. Controls are held by pointer and need only these
// forward declarations.
class QCheckBox;
class QComboBox;
class QGraphicsView;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class VistaPagine;

class REGVISUAL : public QWidget {
    Q_OBJECT
public:
    explicit REGVISUAL(QWidget* parent = nullptr);
    ~REGVISUAL() override;

    ImmagineModulo immagine;
    ElencoCodici codici;
    int campoattivo = 0;
    int colonnaattiva = 0;
    int caricamentocampo = 0;
    int caricamentocolonna = 0;

    // Starts null, so it can be tested before the canvas exists. The control pointers below have
    // no default here and must be assigned before they are read.
    Tela* tela = nullptr;
    QTabWidget* TabPro1;
    QGraphicsView* ViewPort1;
    QRadioButton *Option3, *Option4, *Option5, *Option6;
    QLineEdit *text1, *text2, *text3, *text33;
    QComboBox *Combo1, *Combo2, *Combo3, *Combo4, *Combo8, *Combo100, *combo250, *Combo5;
    QCheckBox *Check1, *Check2, *Check3, *Check4;
    QCheckBox *check51, *check52, *check53, *Check54;
    QLabel *Label5, *Label9, *Label10, *Label18, *label100;
    QPushButton *command8, *command1, *Command2, *Command10;
    QLineEdit* text100;
    QLineEdit *text51, *text52, *text53, *text54;
    QPushButton *Command5, *command6, *Command7, *XPButton201;
    QPushButton *Command12, *Command18, *Command14;
    QPushButton *Command15, *Command16, *Command17;
    // Held by value, so it is destroyed before the QWidget base deletes the remaining child
    // widgets: a child's destructor must not use it.
    Superficie VS;
    VistaPagine* vistaVS;

    void caricaproprietacampo();
    void caricaproprietacolonna();
    void caricacontenuto(int16_t contenuto, const QString& codice, const QString& testo);
    void registraproprietacampo();
    void registraproprietacolonna();
    void selezionacampo(int i);
    void selezionacolonna(int j);
    void inseriscicampo();
    void eliminacampo();
    void inseriscirighecentrali();
    void mostracodici();
    void riempicampi();
    void registra();
    void carica();
    void elimina();
    void elencanomi();

    // Static, so it sees no field or column: the caller chooses the label whose colour is wanted.
    static uint32_t colore(const QLabel* campione);

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    // Qt calls this only for objects on which this widget was installed as a filter; returning
    // true keeps the event from them.
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void costruisci();
    void avvia();
    void mostraposizione(const Rettangolo& r);
    void pulisci(bool salvato, bool eliminato);
    void aspettocampo(int n);
    void mostracampo(int n);
    void mostracolonne();
    void leggicorpo();
    void uscitaposizione(QLineEdit* casella);
    void campocambiato(EtichettaTela& e);
    void colonnacambiata(EtichettaTela& e);
    void cambiacolore(QLabel* campione, bool campo, bool colonna);
    void riempiimmagini();
    void registrasel(bool anchecolonna);
    PannelloProprieta pannello() const;
    void anteprima(bool riempi);
    static void impostacolore(QLabel* campione, uint32_t colore);

    Rettangolo ultima_{0, 0, larghezzaetichetta, altezzaetichetta};
    // The empty braces start all four flags at false.
    std::array<bool, 4> bloccate_{};
    QImage immaginetenuta_;
};
