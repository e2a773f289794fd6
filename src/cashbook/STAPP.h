// The register printout of the year (STAPP) and the list of unpaid invoices (STAPP2): the
// same page options, landscape pages, preview or printer.
#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct OpzioniStampa;

class StampaRegistro : public QWidget {
    Q_OBJECT
public:
    QLineEdit* text1 = nullptr; // the period: the register only
    QLineEdit* Text2 = nullptr;
    QLineEdit* text2x;
    QLineEdit* text40;
    QCheckBox* Check4;
    QLineEdit* text10;
    QCheckBox* Check5;
    QCheckBox* Check3;
    QCheckBox* Check6;
    QCheckBox* Check2;
    QCheckBox* Check1 = nullptr; // "Stampa definitiva": the register only
    QPushButton* command1;
    QPushButton* Command2;

    void stampa(); // "OK"

protected:
    StampaRegistro(bool registro, QWidget* parent);

private:
    bool opzioni(OpzioniStampa& o);
    void aggiornanumerazione();
    const bool registro_;
};

class STAPP : public StampaRegistro {
    Q_OBJECT
public:
    explicit STAPP(QWidget* parent = nullptr) : StampaRegistro(true, parent) {}
};

class STAPP2 : public StampaRegistro {
    Q_OBJECT
public:
    explicit STAPP2(QWidget* parent = nullptr) : StampaRegistro(false, parent) {}
};
