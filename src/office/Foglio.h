// The spreadsheet window "Foglio elettronico": the sheet F1Book1 and its name box text1. List
// windows fill its cells, hidden, before handing the sheet to the spreadsheet program.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QLineEdit;
class QTableWidget;

class Foglio : public QWidget {
    Q_OBJECT
public:
    explicit Foglio(QWidget* parent = nullptr);

    // Cells as the sheet control numbers them, from 1; the sheet grows to hold them.
    void testocella(int riga, int colonna, const QString& testo);
    void numerocella(int riga, int colonna, double numero);
    // The number format of the numbers in a range, as the sheet control writes it
    // ("#.##0,00"); the workbook export takes it.
    void formatonumero(int riga1, int colonna1, int riga2, int colonna2, const QString& formato);
    static constexpr int ruoloformato = Qt::UserRole + 1;

    // The window the user sees: its sub-window when the main window hosts it.
    QWidget* cornice();

    QTableWidget* F1Book1;
    QLineEdit* text1;
    QString nomefoglio;      // the sheet's name inside the control
    bool modificato = false; // the user edited the sheet since it was loaded

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    // An edited sheet asks before it closes, and stays on "NO".
    void closeEvent(QCloseEvent* evento) override;

private:
    void assicuracella(int riga, int colonna);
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
