// The register's collections or payments of a period: the view with its export (VISPP) and
// the cancellation of one entry (ANNPP), which list the same columns.
#pragma once

#include "common/rec_cassa.h"

#include <QDialog>
#include <QString>
#include <QWidget>
#include <map>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

// The controls both windows have.
struct ElencoPeriodo {
    QRadioButton* Option1;
    QRadioButton* Option2;
    QLineEdit* text1;
    QLineEdit* Text2;
    QPushButton* Command2;
    QTreeWidget* XPLV1;
    QLabel* Label2;
    QLabel* Label3;

    void crea(QWidget* finestra, QGridLayout* griglia);
    bool incassi() const;
    void impostacolonne();
    // Loads the period (dates as typed); the rows carry their entry's key.
    void carica();
    std::map<QString, RecPp> caricate; // the entries listed, by key, as they were read
    void svuota();
};

class VISPP : public QWidget {
    Q_OBJECT
public:
    explicit VISPP(QWidget* parent = nullptr);
    ElencoPeriodo elenco;
    QPushButton* XPButton201;

    void caricadati(); // "Carica dati": the dates checked first
    void riempifoglio();
};

class ANNPP : public QDialog {
    Q_OBJECT
public:
    explicit ANNPP(QWidget* parent = nullptr);
    ElencoPeriodo elenco;
    QPushButton* command1;
    QPushButton* XPButton201;

    void elimina();

protected:
    void keyPressEvent(QKeyEvent* evento) override; // Esc does nothing
};
