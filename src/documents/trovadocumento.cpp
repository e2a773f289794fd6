/*
 * Looks up issued documents in "xx" by number and builds the controls that gather kind, series and
 * number. SceltaDocumento turns its boxes into the arguments of trovadocumento, which leaves the
 * record in letturaxx, and cercaemostra then shows its client and date. The result travels in
 * shared globals, so cercaemostra keeps a copy of the record while it reads the client. A focus
 * filter lets the windows run an action when a box is entered or left.
 */
#include "documents/trovadocumento.h"

#include "common/accesso.h"
#include "common/allauscita.h"
#include "common/archivi.h"
#include "common/controlli.h"
#include "common/date.h"
#include "common/messaggio.h"
#include "common/rec_conti.h"
#include "common/rec_documenti.h"
#include "common/shared.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// Runs azione_ on the one focus event it was made for, unless the focus moved because a window was
// activated or a popup opened. It answers false in each case, so the box still handles the event
// itself.
class FiltroFuoco : public FiltroControllo {
public:
    FiltroFuoco(QWidget* casella, QEvent::Type tipo, std::function<void()> azione)
        : FiltroControllo(casella), tipo_(tipo), azione_(std::move(azione)) {}

protected:
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() != tipo_ || !viva()) return false;
        // The cast holds because the type test above lets through only tipo_, and the filter is
        // made only for FocusIn and FocusOut.
        const auto motivo = static_cast<QFocusEvent*>(evento)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) azione_();
        return false;
    }

private:
    QEvent::Type tipo_;
    std::function<void()> azione_;
};

} // namespace

QString testonumerodocumento(int numero, bool sezionale) {
    // In the main series 20012 would give the same text as 12 gives here; numeromassimoprincipale
    // keeps the two series apart for kinds 1 and 2.
    if (sezionale) return QLatin1Char('2') + QString::number(numero).rightJustified(4, u'0');
    return QString::number(numero).rightJustified(5, u'0');
}

QString trovadocumento(TipoDocumento tipo, int numero, bool sezionale) {
    if (numero <= 0) return {};
    indicedocumento = static_cast<int16_t>(tipo);
    valorepassato = testonumerodocumento(numero, sezionale);
    QString trovata, primaria;
    aprixx();
    esitodocumento = leggirecord(hxx, indicedocumento, vmx::ModeEqual, valorepassato, letturaxx,
                                 &trovata, &primaria);
    chiudixx();
    // The key found is compared as well: a zero status with a different key becomes NotFound, so
    // esitodocumento agrees with the empty answer.
    if (esitodocumento != 0 || trovata != valorepassato) {
        if (esitodocumento == 0) esitodocumento = vmx::NotFound;
        return {};
    }
    return primaria;
}

bool clientedocumento(const QString& codice, RecPc& voce) {
    statoarchivio = leggirecord(hpc, 0, vmx::ModeEqual, codice, voce);
    return statoarchivio == 0;
}

void mostraclientedocumento(const QString& codice, QLabel* etichetta, QWidget* casella) {
    RecPc cliente;
    if (clientedocumento(codice, cliente)) {
        etichetta->setText(cliente.descrizione);
        return;
    }
    // Cleared before the message, so that an earlier client's name does not stay on show behind
    // it.
    etichetta->clear();
    nominativomancante();
    casella->setFocus();
}

void nominativomancante() {
    QApplication::beep();
    messaggio(QStringLiteral("Il nominativo non risulta registrato nel piano dei conti"), 48,
              QStringLiteral("Errore"));
}

// Each kind has a number field of its own in the record; a kind outside these three gives an empty
// text.
QString numerorecord(const RecXx& d, TipoDocumento tipo) {
    switch (tipo) {
    case TipoDocumento::Fattura:
        return d.numero_fattura;
    case TipoDocumento::NotaCredito:
        return d.numero_nota_credito;
    case TipoDocumento::Proforma:
        return d.numero_proforma;
    default:
        return {};
    }
}

QString datadocumento(const RecXx& d, TipoDocumento tipo) {
    QString data;
    switch (tipo) {
    case TipoDocumento::Fattura:
        data = d.data_fattura;
        break;
    case TipoDocumento::NotaCredito:
        data = d.data_nota_credito;
        break;
    case TipoDocumento::Proforma:
        data = d.data_proforma;
        break;
    default:
        break;
    }
    // Both a kind without a date and an empty field stop here, before the conversions.
    if (data.isEmpty()) return {};
    return dataconbarre(dataggmmaaaa(data));
}

void allauscitadocumento(QWidget* casella, std::function<void()> azione) {
    casella->installEventFilter(new FiltroFuoco(casella, QEvent::FocusOut, std::move(azione)));
}

void allentratadocumento(QWidget* casella, std::function<void()> azione) {
    casella->installEventFilter(new FiltroFuoco(casella, QEvent::FocusIn, std::move(azione)));
}

SceltaDocumento::SceltaDocumento(QWidget* f, QGridLayout* g, int riga) : QObject(f) {
    auto* gruppo = new QButtonGroup(this);
    Option1 = creaopzione(gruppo, f, "Option1", QStringLiteral("Fattura/parcella"));
    Option2 = creaopzione(gruppo, f, "Option2", QStringLiteral("Nota di credito"));
    Option3 = creaopzione(gruppo, f, "Option3", QStringLiteral("Fattura/nota proforma"));
    Check15 = creaspunta(f, "Check15", QStringLiteral("Registro sezionale separato "));
    text3 = creanumero(f, "text3", 5);
    // Checked before the signals are connected, so the initial choice does not emit tipocambiato.
    Option1->setChecked(true);
    g->addWidget(Option1, riga, 0);
    g->addWidget(Option2, riga, 1);
    g->addWidget(Option3, riga, 2);
    g->addWidget(Check15, riga, 3);
    aggiungiriga(g, riga + 1, "Label1", QStringLiteral("Numero:"), text3);
    for (QRadioButton* o : {Option1, Option2, Option3})
        connect(o, &QRadioButton::toggled, this, [this](bool scelto) {
            // A change of option toggles two buttons, one off and one on; only the second emits,
            // so the signal comes once.
            if (scelto) emit tipocambiato();
        });
    // clicked comes only from the user: a setChecked in code does not emit seriecambiata.
    connect(Check15, &QCheckBox::clicked, this, [this] { emit seriecambiata(); });
}

TipoDocumento SceltaDocumento::tipo() const {
    if (Option2->isChecked()) return TipoDocumento::NotaCredito;
    if (Option3->isChecked()) return TipoDocumento::Proforma;
    return TipoDocumento::Fattura;
}

int SceltaDocumento::numero() const {
    // Empty or unreadable text gives 0, which trovadocumento answers with an empty key without
    // opening "xx".
    return text3->text().toInt();
}

bool SceltaDocumento::sezionale() const {
    return Check15->isChecked();
}

QString SceltaDocumento::trova() const {
    return trovadocumento(tipo(), numero(), sezionale());
}

QString SceltaDocumento::cercaemostra(QLabel* cliente, QLabel* data) {
    const QString chiave = trova();
    if (chiave.isEmpty()) {
        QApplication::beep();
        text3->setFocus();
        return chiave;
    }
    // The copy outlasts whatever the client lookup and its message box do to letturaxx, and is put
    // back below for the caller.
    const RecXx documento = letturaxx;
    mostraclientedocumento(documento.cliente, cliente, text3);
    if (data) data->setText(datadocumento(documento, tipo()));
    letturaxx = documento;
    // A client gone from the chart does not void the search: the key is returned all the same.
    return chiave;
}
