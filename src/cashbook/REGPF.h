// "Registrazione Incassi/Pagamenti": a client's or supplier's open due date settled in full,
// when it covers a whole invoice of the VAT registers.
#pragma once

#include <QWidget>
#include <vector>

class CasellaNome;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace cassa {
class SceltaCassa;
}

class REGPF : public QWidget {
    Q_OBJECT
public:
    explicit REGPF(QWidget* parent = nullptr);

    QRadioButton* Option1;
    QRadioButton* Option3;
    QLabel* Label9;
    QLineEdit* text1;
    QLabel* Label2;
    // Each line shows a due date's number, dates and amount; its whole line, with the
    // registration number and the due date's key, is the item's Qt::UserRole.
    QListWidget* List1;
    QLineEdit* text2;
    QLineEdit* text4;
    QLineEdit* text5;
    cassa::SceltaCassa* cassa;
    QPushButton* command1;
    QPushButton* Command2;

    // The steps of the window's events, public for the tests that drive it.
    void controllaparte(); // text1 left
    void sceltascadenza(); // a line of List1 chosen
    void registra();       // "&Registra"

private:
    bool clienti() const;
    void pulisciscadenze();
    void cambiaparte(bool clienti);

    CasellaNome* casella1;
    std::vector<double> importiscadenze;
};
