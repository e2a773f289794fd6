// The four insert dialogs of the communication window: one document typed by hand into the
// invoices or credit notes issued or received, its counterpart picked from the chart of
// accounts. Each "&Inserisci" appends one row to the list it was opened for.
#pragma once

#include "vatlist/datielenco.h"

#include <QDialog>
#include <optional>

class CasellaNome;
class ListaOperazioni;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class DialogoInserimento : public QDialog {
    Q_OBJECT
public:
    // The controls a member lacks are null.
    QLineEdit* text1;
    QLabel *Label2, *Label4, *Label6 = nullptr;
    QLineEdit* text3;
    QLineEdit* Text2 = nullptr;
    QLineEdit *text4, *text5;
    QCheckBox *Check9 = nullptr, *check2 = nullptr, *Check4 = nullptr, *Check3 = nullptr;
    QComboBox* Combo1 = nullptr;
    QPushButton *command1, *command2;
    QCheckBox* Check1 = nullptr;

    // The lookup step of the name box (its leaving, and after F5).
    void cerca();
    // "&Inserisci": the checks, then one row at the end of the list.
    void inserisci();

protected:
    DialogoInserimento(Lista lista, ListaOperazioni* destinazione, QWidget* parent);
    void keyPressEvent(QKeyEvent* evento) override;

private:
    bool emesse() const { return lista_ == Lista::FattureEmesse || lista_ == Lista::NoteEmesse; }
    bool note() const { return lista_ == Lista::NoteEmesse || lista_ == Lista::NoteRicevute; }
    std::optional<RigaOperazione> riga();

    Lista lista_;
    ListaOperazioni* destinazione_;
    CasellaNome* nome_;
};

class ELENCO2 : public DialogoInserimento {
    Q_OBJECT
public:
    ELENCO2(ListaOperazioni* destinazione, QWidget* parent = nullptr)
        : DialogoInserimento(Lista::FattureEmesse, destinazione, parent) {}
};
class ELENCO3 : public DialogoInserimento {
    Q_OBJECT
public:
    ELENCO3(ListaOperazioni* destinazione, QWidget* parent = nullptr)
        : DialogoInserimento(Lista::FattureRicevute, destinazione, parent) {}
};
class ELENCO2CC : public DialogoInserimento {
    Q_OBJECT
public:
    ELENCO2CC(ListaOperazioni* destinazione, QWidget* parent = nullptr)
        : DialogoInserimento(Lista::NoteEmesse, destinazione, parent) {}
};
class ELENCO3CA : public DialogoInserimento {
    Q_OBJECT
public:
    ELENCO3CA(ListaOperazioni* destinazione, QWidget* parent = nullptr)
        : DialogoInserimento(Lista::NoteRicevute, destinazione, parent) {}
};
