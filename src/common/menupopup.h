// The shared popup menus of the main window (the edit menu of every text box, the spreadsheet
// and the notes menus), shown at the mouse pointer, and the edit commands on the focused box.
#pragma once

#include <QObject>
#include <QString>
#include <map>

class QMenu;
class QPoint;
class QWidget;

// The popup control: named menus of entries with a key each; a chosen entry reports its key.
// The main window owns the one of the run.
class MenuPopup : public QObject {
    Q_OBJECT
public:
    explicit MenuPopup(QWidget* proprietario);
    ~MenuPopup() override;

    static MenuPopup* istanza();

    void aggiungimenu(const QString& nome);
    void aggiungivoce(const QString& nome, const QString& didascalia, const QString& chiave);
    void aggiungiseparatore(const QString& nome);
    // The menu of that name, nullptr when there is none.
    QMenu* menu(const QString& nome) const;
    // Opens the menu at a screen position and returns at once.
    void mostra(const QString& nome, const QPoint& posizione);

signals:
    void vocescelta(const QString& chiave);

private:
    QWidget* proprietario_;
    std::map<QString, QMenu*> menu_;
};

// Open "PopMenu1", "PopMenu7" and "PopMenu3" at the mouse pointer, keeping the focus on the
// focused control of the active window.
void mostramenumodifica();
void mostramenunote();
void mostramenufoglio();

// Gives every text box of the window (line, rich and plain text boxes, editable lists and
// number boxes) the edit popup on the right button in place of its own menu. Later boxes are
// attached by passing the box itself.
void installamenumodifica(QWidget* finestra);
// The same for one control with another of the shared menus (mostramenunote,
// mostramenufoglio).
void installamenupopup(QWidget* controllo, void (*mostra)());

// The control that has the focus in the active window, or nullptr.
QWidget* controllofocus();

// The edit commands on a text control; a control without text does nothing.
enum class Modifica { Taglia, Copia, Incolla, SelezionaTutto };
void eseguimodifica(QWidget* controllo, Modifica comando);
