// The program's main window: the frame of the working windows, with the tool bar on top and
// the status bar (status line, working year, company name) at the bottom.
#pragma once

#include "mainwindow/avvio.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <array>

class MenuPopup;
class QFontDialog;
class QFrame;
class QLabel;
class QMdiArea;
class QMenuBar;
class QPushButton;

// What the load step is given by the start object.
struct AvvioProgramma {
    QString cartellaprogramma;           // ending with "/"
    ChiamataAggiornamento aggiornamento; // empty: no update library
    QPointer<QWidget> splash;            // closed once the main window shows
};

class MDIForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIForm1(QWidget* parent = nullptr);
    ~MDIForm1() override;

    // The main window of the run, or nullptr before it exists.
    static MDIForm1* istanza();

    // The load step: data folder, installation archives, parameters, the company choice and
    // the agenda. Returns early when the program has been ended.
    void carica(const AvvioProgramma& avvio);

    // The year and company labels from annolavoro and the current company record.
    void mostraazienda();

    // Applies the parameters in letturaparam to the frame: bars, colour, pictures.
    void applicaparametri();

    // The font dialog of the notes popup, made at its first use; it keeps its last values.
    QFontDialog* dialogocarattere();

    QMdiArea* area;
    QMenuBar* Menu1;
    MenuPopup* XPPop1;
    QWidget* Picture5;                   // the tool-button bar
    std::array<QPushButton*, 22> Button; // by index; indices without a button are nullptr
    QWidget* XPPanel3;                   // the status bar
    QLabel* Picture1;                    // the main window's background picture
    QLabel* Picture2;                    // the three window background styles
    QLabel* Picture3;
    QLabel* Picture4;
    QLabel* PictureX; // the chosen style, which other windows take as their background
    QLabel* Label1;   // status line
    QLabel* Label2;   // working year
    QLabel* Label3;
    QLabel* Label4; // company name
    QFrame* Line1;
    QFrame* Line2;
    QFrame* Line3;
    QFrame* Line4;
    QFrame* Line5;
    QFrame* Line6;

protected:
    void resizeEvent(QResizeEvent* evento) override;
    // Closing the window runs the exit instead.
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    // The menu bar and the shared popup menus.
    void creamenu();
    void preparamenupopup();
    // Places the separators and labels of the status bar around the window's middle.
    void disponi();
    void creapulsanti();

    QFontDialog* CommonDialog1 = nullptr;
};
