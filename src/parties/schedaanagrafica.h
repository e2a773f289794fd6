// The account form of a client or supplier: the pages "Anagrafica" and "Note" and, for a
// supplier, "Dati per rit. d'acconto". The windows that register or change an account carry
// it under their own buttons.
#pragma once

#include "parties/anagrafica.h"

#include <QComboBox>
#include <QWidget>
#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTextEdit;

// The boxes of the page "Anagrafica", which the account form and the card lay out alike.
struct CampiPaginaAnagrafica {
    QWidget *nome, *nome2, *indirizzo, *citta, *provincia, *cap, *partitaiva, *codicefiscale;
    QWidget *telefono, *fax, *email, *pagamento;
    QString didascaliapartitaiva = QStringLiteral("Partita iva");
};
void disponipaginaanagrafica(QWidget* pagina, const CampiPaginaAnagrafica& campi);

// The boxes of the supplier's page "Dati per rit. d'acconto"; sopra, when given, stands above
// them (the form's tick box).
struct CampiPaginaRitenute {
    QWidget *cognome, *nome, *datanascita, *comunenascita, *provincianascita, *sesso;
    QWidget *codiceestero, *localita, *via, *codstato;
};
void disponipaginaritenute(QWidget* pagina, QWidget* sopra, const CampiPaginaRitenute& campi);

// The payment-term list; a window that refreshes it on every drop-down sets primadiaprire.
class ListaPagamenti : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    std::function<void()> primadiaprire;
    void showPopup() override;
};

class SchedaAnagrafica : public QWidget {
    Q_OBJECT
public:
    SchedaAnagrafica(Parte parte, const QString& finestra, QWidget* parent);

    Parte parte() const { return parte_; }

    QTabWidget* TabPro1;
    // "Anagrafica"
    QLineEdit *text1, *text2, *text3, *text5, *text6, *text4, *TEXT7, *text9;
    QLineEdit *text13, *text14, *text30;
    ListaPagamenti* combo1;
    // "Note"
    QFrame* Picture1;
    QPushButton *XPButton203, *XPButton201, *XPButton202, *XPButton204;
    QTextEdit* RichTextBox1;
    // "Dati per rit. d'acconto" (supplier only; null for a client)
    QCheckBox* Check1 = nullptr;
    QLineEdit *Text204 = nullptr, *Text205 = nullptr, *Text201 = nullptr, *Text202 = nullptr,
              *Text203 = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr;
    QLineEdit *Text716 = nullptr, *Text717 = nullptr, *Text718 = nullptr, *Text719 = nullptr;

    // The payment-term list filled again from "cpag"; the term shown stays when still listed.
    void riempipagamenti();
    // The last listed term equal to the text becomes the chosen one; none equal: no change.
    void sceglipagamento(const QString& descrizione);

    // The supplier's birth date, empty or valid; else the message, and the box in front with
    // the focus. The check on leaving the box can be passed by, so every save asks this first.
    bool datanascitavalida();

    DatiAnagrafica dati() const;
    void mostra(const DatiAnagrafica& dati);
    // Every box and the notes emptied, the options cleared, "Anagrafica" in front unless the
    // page shown is kept; the payment term stays.
    enum class Pagina { Prima, Resta };
    void pulisci(Pagina pagina = Pagina::Prima);

    // The notes as stored: Qt HTML, "" for an empty box.
    QString note() const;
    void impostanote(const QString& note);

    void allinea(Qt::Alignment allineamento);
    void fontecolore();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    bool focusNextPrevChild(bool avanti) override;

private:
    void uscitadatanascita();

    Parte parte_;
};
