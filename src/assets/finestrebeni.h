// The other windows of the depreciable assets: the plan entered by hand, the view of an asset,
// its dismissal and deletion, the posting of a year and its cancellation, the summary, the
// cards and the list.
#pragma once

#include "assets/piano.h"

#include <QDialog>
#include <QString>
#include <QWidget>

class GrigliaPiano;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// "Registrazione manuale piano ammortamento".
class PIANOBENE : public QWidget {
    Q_OBJECT
public:
    explicit PIANOBENE(QWidget* parent = nullptr);
    QLineEdit* text17;
    GrigliaPiano* TDBGrid1;
    QPushButton *Command1, *Command4, *command2, *Command3;

    void caricapiano();
    void inserisciriga();
    void eliminariga();
    void registrapiano();

private:
    void svuota();
    bool mostrato_ = false; // an asset's plan is in the grid
};

// "Bene ammortizzabile": one asset shown, nothing changed.
class VISBENE : public QWidget {
    Q_OBJECT
public:
    explicit VISBENE(QWidget* parent = nullptr);
    QLineEdit* text17;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9,
        *Label10, *Label11, *Label12;
    QGroupBox* cornicepiano;
    GrigliaPiano* TDBGrid1;

    void mostrabene();
};

// "Dismissione bene ammortizzabile".
class DIMISBENE : public QWidget {
    Q_OBJECT
public:
    explicit DIMISBENE(QWidget* parent = nullptr);
    QLineEdit *text17, *text4, *text10;
    QPushButton *command1, *Command2;

    void dismetti();
};

// "Annullamento bene ammortizzabile": deletes an asset for good.
class ANNBENE : public QDialog {
    Q_OBJECT
public:
    explicit ANNBENE(QWidget* parent = nullptr);
    QLineEdit* text17;
    QPushButton *command1, *Command2;

    void elimina();
};

// The posting of a year (AMMBENE) and its cancellation (ANNAMM) share their window.
class FinestraAnno : public QWidget {
    Q_OBJECT
public:
    QLineEdit *text1, *text2, *text3;
    QListWidget* List1;
    QPushButton *command2, *command3, *command1;

    void registra();
    void visualizza();

protected:
    explicit FinestraAnno(bool annullamento, QWidget* parent);

private:
    // The year of the box when it may be used; an empty box is silent, one out of range
    // beeps and keeps the focus.
    bool annovalido(int& anno);
    bool annullamento_;
};

class AMMBENE : public FinestraAnno {
    Q_OBJECT
public:
    explicit AMMBENE(QWidget* parent = nullptr) : FinestraAnno(false, parent) {}
};

class ANNAMM : public FinestraAnno {
    Q_OBJECT
public:
    explicit ANNAMM(QWidget* parent = nullptr) : FinestraAnno(true, parent) {}
};

// "Riepilogo ammortamenti".
class RIEPBENE : public QWidget {
    Q_OBJECT
public:
    explicit RIEPBENE(QWidget* parent = nullptr);
    QLineEdit* text1;
    QRadioButton *Option1, *Option2, *Option3;
    QCheckBox* Check1;
    QListWidget* List1;
    QPushButton *command3, *command2, *Command1; // "OK", "&Stampa", "&Annulla"

    void ok();
    void stampa();

private:
    void costruisci();
};

// "Stampa schede beni ammortizzabili".
class STABENE : public QWidget {
    Q_OBJECT
public:
    explicit STABENE(QWidget* parent = nullptr);
    QRadioButton *Option1, *Option2, *Option3;
    QLineEdit *text17, *text2, *text3, *text10;
    QLabel *Label2, *Label3;
    QCheckBox *Check4, *Check5, *Check1, *Check3, *Check40;
    QPushButton *command1, *Command2;

    void stampa();

private:
    void abilita();
    void regolacheck3();
    void regolacheck4();
};

// "Stampa elenco beni ammortizzabili".
class ELENBENE : public QWidget {
    Q_OBJECT
public:
    explicit ELENBENE(QWidget* parent = nullptr);
    QLineEdit *text2, *text3;
    QCheckBox *Check2, *Check4, *Check1;
    QPushButton *command1, *Command2;

    void stampa();
};
