// The window "Emissione documento": one document at a time for one client, registered into
// the accounting and stored whole in one step, then printed through its layout.
#pragma once

#include "documents/documentovideo.h"
#include "documents/registradocumento.h"

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QShowEvent;
class QPushButton;
class QRadioButton;

class EMSERV : public QWidget {
    Q_OBJECT
public:
    explicit EMSERV(QWidget* parent = nullptr);

    DocumentoVideo* documento;
    QCheckBox* Check99;       // "Registrazione contestuale incasso"
    QRadioButton* Option5;    // "Contanti"
    QRadioButton* Option6;    // "Conto corrente"
    QComboBox* combo4;        // the bank account of the collection
    QPushButton* Command1;    // "&Registra"
    QPushButton* Command2;    // "&Stampa"
    QPushButton* Command3;    // "An&teprima"
    QPushButton* Command56;   // "Carica sc&hema"
    QPushButton* Command7;    // "Carica &prof."
    QPushButton* XPButton202; // "&Nuovo doc."
    QPushButton* Command4;    // "&Annulla"

    // The codes of the bank accounts, in the order of combo4's entries.
    QStringList codicibanche;
    // Of the last registration: its sales registration number and collection key, and the key
    // of the document stored, which "&Stampa" prints.
    QString numeroregistrazione;
    QString chiaveincasso;
    QString chiaveultimodocumento;

    // The document as the registration reads it, the collection included.
    DatiDocumento dati() const;
    void registra();
    void stampa();
    void anteprima();
    void nuovodocumento();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void propostanumero();
    void controllonumero();
    void tiposcelto(TipoDocumento tipo);

    FuocoCasella fuoco_;
};
