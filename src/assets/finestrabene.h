// The asset registration window REGBENE and its twin, the change window VARBENE: the asset's
// boxes, the plan computed from the rate into the plan grid, adjusted there, and saved.
#pragma once

#include "assets/piano.h"

#include <QString>
#include <QWidget>

class GrigliaPiano;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
struct RecBa;

class FinestraBene : public QWidget {
    Q_OBJECT
public:
    QLineEdit* text17 = nullptr; // VARBENE: the asset to change
    QLineEdit *text1, *text2, *text3, *text4, *text5, *text6, *text7, *Text8, *text9, *text10;
    QCheckBox* Check1;
    QCheckBox* Check20 = nullptr; // REGBENE: "Già ammortizzato al 100%"
    QGroupBox* cornicepiano;      // holds the grid under its caption
    GrigliaPiano* TDBGrid1;
    QPushButton *command1, *Command2, *Command3;

    bool variazione() const { return text17 != nullptr; }
    // "&Pianifica" and "&Registra".
    void pianifica();
    void registra();
    // VARBENE: the asset named in text17 loaded into the window.
    void carica();
    // The plan after an edit of the grid.
    void ricalcola(int colonna, int riga);

protected:
    FinestraBene(bool variazione, QWidget* parent);

private:
    void calcola();
    // The boxes and the plan into a record.
    RecBa record() const;
    void svuota();
    void esciimporto();
    void escipercentuale();
    void escidescrizione();

    QString chiavecaricata_; // VARBENE: the asset loaded, "" for none
    QString descrizionecaricata_;
};

class REGBENE : public FinestraBene {
    Q_OBJECT
public:
    explicit REGBENE(QWidget* parent = nullptr) : FinestraBene(false, parent) {}
};

class VARBENE : public FinestraBene {
    Q_OBJECT
public:
    explicit VARBENE(QWidget* parent = nullptr) : FinestraBene(true, parent) {}
};
