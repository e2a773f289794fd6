// The print preview window: it owns the page surface every report composes on, shows its
// pages at a zoom and prints them, sends them to a chosen printer or saves them as PDF.
#pragma once

#include "printing/codici.h"
#include "printing/moduli.h"
#include "printing/superficie.h"

#include <QDialog>
#include <QScrollArea>

class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;

// Two arrows without a value of their own.
class Frecce : public QWidget {
    Q_OBJECT
public:
    explicit Frecce(QWidget* parent = nullptr);
    QToolButton* Su;
    QToolButton* Giu;
signals:
    void su();
    void giu();
};

// The surface's view: one page at the zoom, inside scroll bars.
class VistaPagine : public QScrollArea {
    Q_OBJECT
public:
    static constexpr double zoomminimo = 10.0;
    static constexpr double zoommassimo = 400.0;

    explicit VistaPagine(const Superficie& superficie, QWidget* parent = nullptr);
    double zoom() const { return zoom_; }
    void impostazoom(double percentuale); // kept within the limits
    int paginamostrata() const { return pagina_; }
    // False when there is no such page; the page shown stays.
    bool mostrapagina(int pagina);
    int numeropagine() const { return superficie_.numeropagine(); }
    // Back to page 1 of a new document.
    void aggiorna();

private:
    class Foglio;
    void ridimensiona();

    const Superficie& superficie_;
    Foglio* foglio_;
    double zoom_ = 80.0;
    int pagina_ = 1;
};

class ANTEP : public QDialog {
    Q_OBJECT
public:
    explicit ANTEP(QWidget* parent = nullptr);

    Superficie& superficie() { return superficie_; }

    VistaPagine* VSPrinter;
    QPushButton* command1; // "&Stampa"
    QPushButton* Command2; // "S&tampante"
    QPushButton* Commad5;  // "&Crea PDF"
    QPushButton* command3; // "&Annulla"
    QLabel* Label4;        // "Pagina"
    QLabel* Label1;        // the page shown
    QSpinBox* Spin;        // page by page
    QLabel* Label5;        // "1/" and the number of pages
    Frecce* Spin3;         // Su: first page, Giu: last page
    QLabel* Label2;        // "Zoom"
    QLabel* Label3;        // the zoom
    Frecce* Spin2;         // Su: zoom up by 5, Giu: down by 5

    // A document composed from one in memory can only be looked at: no printing, no PDF.
    void bloccauscite();

    // An issued document through its print layout, from tipodocumento, chiavedocumento,
    // mostraanteprima and documentoinmemoria (antepmodulo.cpp). Callers use antep(). False when
    // it was refused or went nowhere (told).
    bool stampamodulo();
    // Draws the loaded layout with the prepared document values, then the preview or the
    // printer; answers as stampamodulo.
    bool Stampamodulo2x();
    ModuloCaricato modulocaricato;
    ContestoCodici contestocodici;
    // Unloads the window: it closes, and the next use of the surface finds a new one.
    void scarica();
    bool scaricato() const { return scaricato_; }

protected:
    void closeEvent(QCloseEvent* evento) override;
    // F1 opens the manual; Esc does not close the window.
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void carica();
    void aggiornapagine();
    void mostrazoom();
    void stampa();
    void sceglistampante();
    void creapdf();

    friend void mostraantep();

    Superficie superficie_;
    bool scaricato_ = false;
    bool modale_ = false;
};

// The window of the run, created hidden at its first use (a report composing on its surface).
ANTEP& antep();
bool antepcaricato();
// Shows it modally; every way out unloads it with its document.
void mostraantep();
