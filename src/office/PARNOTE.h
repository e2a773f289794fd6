// The looks of the notes windows: PARNOTE1 "Parametri Notebook" (the five tabs and the cover)
// and PARNOTE2 "Parametri Notecards" (the eight cards). Each row gives a tab its colour, its
// caption and a white or black caption; "OK" stores the record of "parnot" and shows the new
// looks on the open notes window at once.
#pragma once

#include "office/note.h"

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class ParametriNote : public QDialog {
    Q_OBJECT
public:
    // Rows run from 1, as the record's elements.
    std::array<QLabel*, 11> colore{};       // the tab's colour swatch
    std::array<QPushButton*, 11> comando{}; // "..."
    std::array<QLineEdit*, 11> etichetta{}; // the caption
    std::array<QRadioButton*, 11> bianco{}; // "Bianco"
    std::array<QRadioButton*, 11> nero{};   // "Nero"
    QPushButton* command5;                  // "OK"
    QPushButton* Command6;                  // "&Annulla"

    static QColor coloremostrato(const QLabel* campione);

protected:
    ParametriNote(PartiNote parte, QWidget* parent);
    void keyPressEvent(QKeyEvent* evento) override;
    // A swatch with its "..." button, which asks the colour dialog for it.
    QLabel* creacampione(const QString& nome, QPushButton* bottone);
    void mostracolore(QLabel* campione, const QColor& colore);
    // The rows from letturaparnot.
    void riempi();
    virtual void riempialtro() {}
    // The rows into the dialog's record.
    virtual RecParnot leggirighe() const;
    virtual void aggiornafinestra() = 0;

    PartiNote parte_;
    int righe_;

private:
    void conferma();
};

class PARNOTE1 : public ParametriNote {
    Q_OBJECT
public:
    explicit PARNOTE1(QWidget* parent = nullptr);
    QLabel* Label22;       // the cover's swatch
    QPushButton* command8; // "..." for the cover

protected:
    void riempialtro() override;
    RecParnot leggirighe() const override;
    void aggiornafinestra() override;
};

class PARNOTE2 : public ParametriNote {
    Q_OBJECT
public:
    explicit PARNOTE2(QWidget* parent = nullptr);

protected:
    void aggiornafinestra() override;
};
