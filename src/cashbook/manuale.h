// The manual registrations of a collection from a client (PAGINC) and of a payment to a
// supplier (PAGMAN): the amount with its split, typed or taken from a whole invoice's
// registration, its movement, and on request the due date it closes.
#pragma once

#include <QWidget>

class CasellaNome;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace cassa {
class SceltaCassa;
}

class RegistrazioneManuale : public QWidget {
    Q_OBJECT
public:
    QLineEdit* text1;
    QLineEdit* Text1xx;
    QLabel* Label2;
    QListWidget* List1;
    QCheckBox* Check1;
    QLineEdit* text2;
    QLineEdit* text4;
    QLineEdit* Text2F;
    QLineEdit* text3;
    QLineEdit* xxTotImp;
    QLineEdit* xxTotIva;
    QLineEdit* xxSpese = nullptr; // collections only
    QLineEdit* xxPrev = nullptr;
    QLineEdit* xxRA = nullptr;
    QLineEdit* text10; // "Text10" in PAGMAN
    QLineEdit* Text10xx;
    QLineEdit* text5;
    cassa::SceltaCassa* cassa;
    QPushButton* command1;
    QPushButton* Command2;

    // The steps of the window's events, public for the tests that drive it.
    void entrataparte();   // text1 entered
    void controllaparte(); // text1 left
    void controllaconto(); // the account box left
    void sceltascadenza(); // a line of List1 chosen
    void registra();       // "&Registra"

protected:
    RegistrazioneManuale(bool cliente, QWidget* parent);

private:
    void puliscidati();
    const bool cliente_;
    CasellaNome* casella1;
    CasellaNome* casella10;
};

class PAGINC : public RegistrazioneManuale {
    Q_OBJECT
public:
    explicit PAGINC(QWidget* parent = nullptr) : RegistrazioneManuale(true, parent) {}
};

class PAGMAN : public RegistrazioneManuale {
    Q_OBJECT
public:
    explicit PAGMAN(QWidget* parent = nullptr) : RegistrazioneManuale(false, parent) {}
};
