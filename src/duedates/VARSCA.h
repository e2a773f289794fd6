// The window "Variazione scadenzario": every due date from a start date, paid ones too, and
// the change of one's amount and due date or its deletion.
#pragma once

#include "duedates/scadenzario.h"

#include <QWidget>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

class VARSCA : public QWidget {
    Q_OBJECT
public:
    explicit VARSCA(QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* text1;      // "Dalla scadenza:"
    QRadioButton* Option1; // "Clienti"
    QRadioButton* Option3; // "Fornitori"
    QLabel* Label2;        // the column heading
    QListWidget* List1;
    QLabel* Label3;
    QLineEdit* text2; // amount
    QLabel* Label4;
    QLineEdit* text3;      // due date
    QPushButton* command1; // "&Varia"
    QPushButton* Command2; // "&Elimina"
    QPushButton* command3; // "&Annulla"

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    TipoScadenza tipo() const;
    void puliscivariazione();
    void elenca();
    void scegli();
    void varia();
    void elimina();
    const RigaElenco* rigascelta() const;

    std::vector<RigaElenco> righe_;
    bool avvisato_ = false;
};
