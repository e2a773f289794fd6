// The agenda "Agenda": a calendar and one page of formatted text per day, stored in "gg" at
// every change. The window exists once, as a child window of the main window.
#pragma once

#include <QDate>
#include <QWidget>
#include <cstdint>

class QCalendarWidget;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTextEdit;

class AGENDA : public QWidget {
    Q_OBJECT
public:
    explicit AGENDA(QWidget* parent = nullptr);
    ~AGENDA() override;

    QCalendarWidget* CSCalendar1;
    QScrollBar* HPScroll;
    QPushButton* XPButton203;  // "Font e colore"
    QPushButton* XPButton201;  // "Allinea a sinistra"
    QPushButton* XPButton202;  // "Centra"
    QPushButton* XPButton204;  // "Allinea a destra"
    QPushButton* XPButton206;  // "Stampa"
    QPushButton* XPButton207;  // "Data odierna"
    QLineEdit* text1;          // "Testo da ricercare"
    QPushButton* XPButton2013; // "Ricerca indietro"
    QPushButton* XPButton2012; // "Ricerca avanti"
    QTextEdit* RichTextBox1;   // the page
    QPushButton* Command1;     // never shown: creates "gg"

    // The day whose page the box holds: every save goes there.
    int32_t giornocorrente = 0;

    // Stores the page shown under giornocorrente.
    void registragg();
    // Shows the page of the calendar's day.
    void caricagiorno();
    void cercapagina(bool avanti);
    void stampagiorno();
    void oggi();
    // Creates "gg" (the installation brings it); neither opens it nor touches the page.
    static void creagg();

    // Today as the program took it at start-up; the system's date when none was taken.
    static QDate dataoggi();

protected:
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    int32_t giornocalendario() const;
    void allinea(Qt::Alignment allineamento);
    void fontecolore();
    void nomimesi();
    void chiudi();

    bool aperto_ = false; // "gg" is open
    bool chiuso_ = false;
};
