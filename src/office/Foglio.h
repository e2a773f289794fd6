// The spreadsheet window "Foglio elettronico": the sheet F1Book1, its tool bar, border panel,
// zoom list and name box text1. List windows fill its cells, hidden, before handing the sheet
// to the spreadsheet program.
#pragma once

#include "office/cella.h"

#include <QString>
#include <QWidget>
#include <functional>

class QComboBox;
class QFrame;
class QLineEdit;
class QTableWidget;
class QToolBar;
class QToolButton;

class Foglio : public QWidget {
    Q_OBJECT
public:
    explicit Foglio(QWidget* parent = nullptr);
    ~Foglio() override;

    // Cells as the sheet control numbers them, from 1; the sheet grows to hold them.
    void testocella(int riga, int colonna, const QString& testo);
    void numerocella(int riga, int colonna, double numero);
    void formulacella(int riga, int colonna, const QString& formula);
    // The number format of the numbers in a range, as the sheet control writes it
    // ("#.##0,00"); the workbook export takes it.
    void formatonumero(int riga1, int colonna1, int riga2, int colonna2, const QString& formato);
    static constexpr int ruoloformato = ::ruoloformato;

    // The window the user sees: its sub-window when the main window hosts it.
    QWidget* cornice();

    // The tool bar's keys "p1" to "p19"; a key that names no button does nothing.
    void comando(const QString& chiave);
    // The border panel's buttons 0 to 11.
    void bordo(int indice);
    void zoom(const QString& voce);
    // "Nuovo": on a changed sheet only Yes clears it.
    void nuovofoglio();
    // "Apri" and "Salva" through the file dialogs; a failure is said and changes nothing.
    void aprifoglio();
    void salvafoglio();
    // Reads a workbook (.xlsx, .xls) in place of the sheet; false, sheet unchanged, on failure,
    // with the message for a workbook refused (leggifoglio).
    bool leggifile(const QString& percorso, QString* rifiuto = nullptr);
    bool scrivifile(const QString& percorso, QString* errore = nullptr);
    void stampafoglio();
    // F5: the chart's name chosen for the active cell, the cursor one row down.
    void cercanome();
    // The name box's text becomes the sheet's name.
    void applicanome();

    QTableWidget* F1Book1;
    QLineEdit* text1;
    QToolBar* Toolbar1;
    QFrame* Frame1;
    QComboBox* Combo1;
    QString nomefoglio;      // the sheet's name inside the control
    bool modificato = false; // the user edited the sheet since it was loaded or saved
    bool grigliavisibile = true;
    bool bordivisibili = false;
    double scala = 100;
    ImpostazioniStampa stampa;
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    // An edited sheet asks before it closes, and stays on "NO".
    void closeEvent(QCloseEvent* evento) override;

private:
    void scrivi(int riga, int colonna, const QVariant& valore);
    void cellamodificata(QTableWidgetItem* cella);
    void tornaalfoglio();
    bool scrivendo_ = false; // the program writes cells: no user edit
};

// The window is loaded once: foglioaperto answers it or nullptr, caricafoglio loads it when
// needed (not shown), scaricafoglio closes and destroys it.
Foglio* foglioaperto();
Foglio* caricafoglio();
void scaricafoglio();
// Closes the loaded window as the user's close box does: an edited sheet asks first. False
// when the user kept it.
bool chiudifoglio();

// Where the main window places a window it has just loaded (its MDI area); unset, the window
// stands on its own.
void impostaospitefoglio(std::function<void(Foglio*)> ospite);
