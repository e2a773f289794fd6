// The invoice window's buttons, check boxes, options and list rows.
#include "common/chiusura.h"
#include "common/dialoghi.h"
#include "common/guida.h"
#include "common/messaggio.h"
#include "common/stato.h"
#include "einvoice/FATTELETTR.h"
#include "einvoice/archivifattura.h"
#include "einvoice/filexml.h"
#include "einvoice/operazioni.h"
#include "einvoice/salvataggi.h"
#include "tables/casellanome.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

// Both buttons are set explicitly, so the result does not depend on what the click did to the
// pair. setChecked emits no clicked signal, so the handlers connected to clicked are not run again
// from here.
void FATTELETTR::opzione(QRadioButton* scelta, QRadioButton* altra) {
    // Clicking the chosen option keeps it chosen; the pair stays exclusive.
    scelta->setChecked(true);
    altra->setChecked(false);
}

// nuovafattura empties the state without asking, so the question has to come first: an answer
// other than RispostaSi leaves the invoice as it was.
void FATTELETTR::nuovafatturachiesta() {
    if (messaggio(QStringLiteral("Azzerare i dati per un nuovo documento?"), 292, QString()) !=
        RispostaSi)
        return;
    esegui(nuovafattura);
    TabPro1->setCurrentIndex(0);
}

void FATTELETTR::caricafattura() {
    // The load works on a copy of the state. When caricadatifattura answers with no value the copy
    // is dropped and the window keeps what it showed; otherwise impostastato comes before the
    // notice, so the user reads about mancanti with the new data in view.
    StatoFattura s = stato();
    const std::optional<QStringList> mancanti = caricadatifattura(s, this);
    if (!mancanti) return;
    impostastato(s);
    TabPro1->setCurrentIndex(0);
    avvisocaricamento(s, *mancanti);
}

void FATTELETTR::scegliallegato() {
    const QString percorso = dialoghi().apri(this, RichiestaFile{});
    if (!percorso.isEmpty()) casella(QStringLiteral("Text750"))->setText(percorso);
}

void FATTELETTR::collegariferimenti() {
    struct Membro {
        QPushButton* inserisci;
        QPushButton* elimina;
        QTreeWidget* lista;
        Riferimenti quale;
        const char* primo;
    };
    const Membro membri[] = {
        {command10, command11, XPLV1, Riferimenti::Ordine, "Text600"},
        {XPButton201, XPButton202, XPLV2, Riferimenti::Contratto, "Text610"},
        {XPButton203, XPButton204, XPLV3, Riferimenti::Convenzione, "Text620"},
        {XPButton207, XPButton2010, XPLV5, Riferimenti::Collegate, "Text630"},
    };
    for (const Membro& m : membri) {
        // The click comes long after membri has gone out of scope, so the outer lambda holds its
        // own copy of m. The inner one can refer to that copy because esegui is relied on to run
        // the operation before it returns.
        connect(m.inserisci, &QPushButton::clicked, this, [this, m] {
            esegui([&m](StatoFattura& s) { inserisciriferimento(s, m.quale); });
            casella(QString::fromLatin1(m.primo))->setFocus(Qt::OtherFocusReason);
        });
        connect(m.elimina, &QPushButton::clicked, this, [this, m] {
            // The row is read at the click and passed on unchecked; rimuovi compares it with the
            // rows before erasing.
            const int riga = primaselezionata(m.lista);
            esegui([&](StatoFattura& s) { eliminariferimento(s, m.quale, riga); });
        });
    }
}

// Must run once, after the widgets exist: buttons are reached by pointer or looked up by name
// here, and a second run would connect the lambdas again, doubling each operation.
void FATTELETTR::connetti() {
    connect(command1, &QPushButton::clicked, this, &FATTELETTR::nuovafatturachiesta);
    pulsantechiusura(command2, this);
    connect(command52, &QPushButton::clicked, this, [this] { salvadatifattura(stato()); });
    connect(command51, &QPushButton::clicked, this, &FATTELETTR::caricafattura);
    // generafilexml goes through esegui because it takes the state by reference and changes it.
    // Its EsitoXml is not used here, since it has already shown its own messages.
    connect(Command50, &QPushButton::clicked, this, [this] { esegui(generafilexml); });
    // Nothing is said when nothing can open the file.
    connect(XPButton2019, &QPushButton::clicked, this,
            [this] { apridocumento(percorsofilexml(stato())); });
    connect(Command12, &QPushButton::clicked, this, &FATTELETTR::scegliallegato);
    connect(Combo1, &QComboBox::activated, this,
            [this] { Combo1->setToolTip(Combo1->currentText()); });

    for (const char* n :
         {"Check3", "Check4", "Check5", "Check5w", "Check750", "Check10", "Check10x"}) {
        const QString nome = QString::fromLatin1(n);
        // clicked, unlike toggled, is not emitted when code changes the tick, so boxes that
        // applicaregole unticks do not come back through this handler.
        connect(findChild<QCheckBox*>(nome), &QCheckBox::clicked, this, [this, nome](bool spunta) {
            if (nome == QLatin1String("Check10x")) splitcliccato_ = spunta;
            esegui([&nome](StatoFattura& s) { cliccaspunta(s, nome); });
        });
    }
    connect(Option1, &QRadioButton::clicked, this, [this] {
        opzione(Option1, Option2);
        aggiornaabilitazioni();
    });
    connect(Option2, &QRadioButton::clicked, this, [this] {
        opzione(Option2, Option1);
        aggiornaabilitazioni();
    });
    // The pair must be settled before esegui: calcolaimportoriga reads both options from the
    // state, and a stale one would give the amount of the other choice. Option1 and Option2 do not
    // enter that calculation, so they only refresh what is enabled.
    connect(Option5, &QRadioButton::clicked, this, [this] {
        opzione(Option5, Option6);
        esegui(calcolaimportoriga);
    });
    connect(Option6, &QRadioButton::clicked, this, [this] {
        opzione(Option6, Option5);
        esegui(calcolaimportoriga);
    });

    // The buyer: leaving the name, or choosing it with F5, fills the buyer's boxes.
    nomecommittente->impostaconvalidaimmediata(true);
    connect(nomecommittente, &CasellaNome::uscita, this,
            [this] { esegui([](StatoFattura& s) { compilacommittente(s); }); });

    // A button that adds a row, the focus then to the box given; one that acts on the first
    // selected row of its list, the focus then to the box given, if any.
    using Aggiunta = bool (*)(StatoFattura&);
    using SuRiga = bool (*)(StatoFattura&, int);
    const auto aggiunge = [this](QPushButton* b, Aggiunta op, QWidget* fuoco) {
        connect(b, &QPushButton::clicked, this, [this, op, fuoco] {
            // Set through the reference inside esegui and read right after it. A refused row
            // leaves it false, and the focus stays where the user was.
            bool fatto = false;
            esegui([&fatto, op](StatoFattura& s) { fatto = op(s); });
            if (fatto) fuoco->setFocus(Qt::OtherFocusReason);
        });
    };
    const auto suriga = [this](QPushButton* b, QTreeWidget* lista, SuRiga op,
                               QWidget* fuoco = nullptr) {
        connect(b, &QPushButton::clicked, this, [this, lista, op, fuoco] {
            const int riga = primaselezionata(lista);
            bool fatto = false;
            esegui([&fatto, op, riga](StatoFattura& s) { fatto = op(s, riga); });
            if (fatto && fuoco) fuoco->setFocus(Qt::OtherFocusReason);
        });
    };

    // Invoice lines.
    QLineEdit* Text700 = casella(QStringLiteral("Text700"));
    aggiunge(XPButton208, inseriscirigafattura, Text700);
    suriga(XPButton209, XPLV4, variarigafattura, Text700);
    suriga(XPButton206, XPLV4, eliminarigafattura);
    const auto rigascelta = [this](QTreeWidget* lista, void (*carica)(StatoFattura&, int)) {
        // Two signals feed this: itemClicked also reports a click on the row that is already
        // current, currentItemChanged also reports moves by keyboard. A click on another row
        // raises both, and the second load reads the same cells again. The item is null when the
        // list loses its current row, for instance when it is emptied.
        const auto scelta = [this, lista, carica](QTreeWidgetItem* voce) {
            if (!voce) return;
            const int riga = lista->indexOfTopLevelItem(voce);
            esegui([carica, riga](StatoFattura& s) { carica(s, riga); });
        };
        connect(lista, &QTreeWidget::itemClicked, this, scelta);
        connect(lista, &QTreeWidget::currentItemChanged, this, scelta);
    };
    rigascelta(XPLV4, caricarigafattura);
    rigascelta(XPLV6, caricarigariepilogo);

    // VAT summary.
    aggiunge(XPButton2011, inserisciriepilogo, casella(QStringLiteral("Text800")));
    suriga(XPButton2012, XPLV6, variariepilogo);
    suriga(XPButton2014, XPLV6, eliminariepilogo);
    connect(XPButton2013, &QPushButton::clicked, this,
            [this] { esegui([](StatoFattura& s) { caricariepilogo(s); }); });

    collegariferimenti();

    // Payments and transport documents.
    aggiunge(XPButton2016, inseriscipagamento, Combo12);
    suriga(XPButton2015, XPLV7, eliminapagamento);
    aggiunge(XPButton2017, inserisciddt, casella(QStringLiteral("Text880")));
    suriga(XPButton2018, XPLV8, eliminaddt);
}
