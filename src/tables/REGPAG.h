// The window "Registrazione condizioni pagamento": lists, adds and deletes the payment terms.
#pragma once

#include "tables/pagamenti.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

class REGPAG : public QWidget {
    Q_OBJECT
public:
    explicit REGPAG(QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* text1;
    QRadioButton* tipord;
    QRadioButton* tiporb;
    std::array<QRadioButton*, 5> rate;   // rate0 "a vista", rate1 to rate4
    std::array<QRadioButton*, 5> salto;  // salto30 to salto150
    std::array<QRadioButton*, 5> giorno; // giornodf, giorno10, giorno15, giorno20, giornofm
    QCheckBox* Check1;                   // "Agosto a fine mese"
    QCheckBox* Check4;                   // "Agosto e Dicembre al 15 successivo"
    QCheckBox* Check2;                   // "Salta mese Agosto"
    QCheckBox* Check3;                   // "Solo descrizione senza registrazione"
    QListWidget* List1;
    QPushButton* command1; // "&Inserisci"
    QPushButton* Command2; // "&Elimina"
    QPushButton* Command3; // "&Annulla"

    SceltePagamento scelte() const;

private:
    void riempilista();
    void mostra();
    void inserisci();
    void elimina();
    void avista(bool scelta);
    void abilitatutto(bool abilitato);
    void esclusivo(QCheckBox* scelto);
};
