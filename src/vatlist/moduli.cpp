/*
 * Builds the entry forms of three pages and turns what is typed into list rows. The crea functions
 * make the boxes and hang event filters on them, which act when focus enters or leaves and are
 * owned by their box. The riga functions check a form and return its cells in the order of the
 * list's columns, or nullopt; svuotamodulo then empties the form for the next row. The two
 * non-resident pages share one form and one row builder, told apart by acquisti.
 */
#include "vatlist/moduli.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/controlli.h"
#include "common/controllodata.h"
#include "common/menupopup.h"
#include "common/messaggio.h"
#include "common/money.h"
#include "common/rec_conti.h"
#include "common/shared.h"
#include "common/stato.h"
#include "tables/ricerca.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <cstdlib>

namespace {

// What a date box displays while no digit is typed; riganonresidenti compares with it to let the
// birth date stay blank.
const QString mascheravuota = QStringLiteral("__/__/____");

// The cast holds only for focus events, so callers test the type first. Without the two refused
// reasons, coming back from a message would count as a new entry and DataAnno would wipe the typed
// date.
bool motivoproprio(QEvent* evento) {
    const auto motivo = static_cast<QFocusEvent*>(evento)->reason();
    return motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason;
}

// The date boxes of an operation take the working year's empty date at every entry.
class DataAnno : public QObject {
public:
    explicit DataAnno(QLineEdit* c) : QObject(c), c_(c) {}

protected:
    bool eventFilter(QObject*, QEvent* evento) override {
        if (casellaentrata(evento)) {
            // Read at each entry, so a change of the shared mask reaches boxes already built.
            // Whatever the box held is replaced, even a date just refused when focus() brings the
            // user back to it.
            c_->setText(mascheradata);
            c_->setCursorPosition(0);
        }
        return false;
    }

private:
    QLineEdit* c_;
};

// The name box of page 7: F5 looks the clients up, leaving fills the tax code from the chart.
class NomeResidente : public QObject {
public:
    NomeResidente(QLineEdit* nome, QLineEdit* codice) : QObject(nome), nome_(nome), cf_(codice) {}

    // An exact match of the trimmed name on key 1 fills the tax code, replacing one typed by hand.
    // A name not found leaves the code alone and is no error, as the name is optional: the shared
    // status goes back to 0.
    void riempicodice() {
        puliscistato();
        const QString nome = nome_->text().trimmed();
        if (nome.isEmpty()) return;
        statoarchivio = leggirecord(hpc, 1, vmx::ModeEqual, nome, letturapc);
        if (statoarchivio == 0) cf_->setText(letturapc.codice_fiscale);
        statoarchivio = 0;
    }

protected:
    bool eventFilter(QObject*, QEvent* evento) override {
        if (casellaentrata(evento)) {
            mostraricercaf5();
            // Selecting waits until the focus event is over, as the box's own handling could
            // change the selection. Focus may have moved on by then, hence the test; with the box
            // as context, the call is dropped if the box is destroyed.
            QTimer::singleShot(0, nome_, [n = nome_] {
                if (n->hasFocus()) n->setSelection(0, 100);
            });
        } else if (evento->type() == QEvent::KeyPress &&
                   static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F5) {
            ricercadacasella(nome_, [this] {
                ricerca2 lista(nome_->window());
                lista.exec();
                risultatoricerca = risultatoricerca.trimmed(); // the box takes the name alone
                return lista.elencata();
            });
            // The lookup window takes the focus by activation, which casellalasciata ignores, so
            // the tax code is filled by an explicit call. Returning true keeps F5 from the box.
            riempicodice();
            return true;
        } else if (casellalasciata(evento)) {
            riempicodice();
        }
        return false;
    }

private:
    QLineEdit* nome_;
    QLineEdit* cf_;
};

// Whole euros with the thousands point, reformatted when the box is left.
class Migliaia : public QObject {
public:
    explicit Migliaia(QLineEdit* c) : QObject(c), c_(c) {}

protected:
    bool eventFilter(QObject*, QEvent* evento) override {
        if (casellalasciata(evento)) {
            // "-1234567" is grouped without its sign as 1.234.567, then gets the minus again. Text
            // with no readable number stays as typed, and "-0" becomes "0".
            const QString cifre = cifreimporto(c_);
            if (cifre.isEmpty()) return false;
            const QString t = conmigliaia(QString::number(std::llabs(cifre.toLongLong())));
            c_->setText(cifre.startsWith(QLatin1Char('-')) ? QLatin1Char('-') + t : t);
        }
        return false;
    }

private:
    QLineEdit* c_;
};

// Null entries are skipped, so the non-resident form can pass Text920 even where it was not made.
void conpopup(std::initializer_list<QLineEdit*> caselle) {
    for (QLineEdit* c : caselle)
        if (c) installamenupopup(c, mostramenumodifica);
}

void focus(QLineEdit* c) {
    // Deferred until the running event is done, so that the click or key that started the check
    // does not take the focus back.
    QTimer::singleShot(0, c, [c] { c->setFocus(Qt::OtherFocusReason); });
}

} // namespace

bool casellalasciata(QEvent* evento) {
    return evento->type() == QEvent::FocusOut && motivoproprio(evento);
}

bool casellaentrata(QEvent* evento) {
    return evento->type() == QEvent::FocusIn && motivoproprio(evento);
}

QLineEdit* importomigliaia(QWidget* pagina, const char* nome, bool consegno) {
    auto* c = new QLineEdit(pagina);
    c->setObjectName(QString::fromLatin1(nome));
    // The limit of 11 counts points as well as digits: 123.456.789 just fills it, and a minus
    // comes on top.
    c->setValidator(new QRegularExpressionValidator(
        QRegularExpression(consegno ? QStringLiteral("-?[0-9.]{0,11}")
                                    : QStringLiteral("[0-9.]{0,11}")),
        c));
    c->installEventFilter(new Migliaia(c));
    return c;
}

QLineEdit* dataoperazione(QWidget* pagina, const char* nome) {
    QLineEdit* c = creadata(pagina, nome);
    c->installEventFilter(new DataAnno(c));
    return c;
}

// Points go out before the conversion: "-1.234" gives "-1234" and "007" gives "7". A lone minus,
// or a number beyond long long, gives an empty text like an empty box.
QString cifreimporto(const QLineEdit* casella) {
    QString t = casella->text().trimmed();
    t.remove(QLatin1Char('.'));
    if (t.isEmpty() || t == QLatin1String("-")) return {};
    bool ok = false;
    const long long n = t.toLongLong(&ok);
    return ok ? QString::number(n) : QString();
}

ModuloResidenti creamoduloresidenti(QWidget* pagina, QGridLayout* g) {
    ModuloResidenti m;
    m.Text700 = creacasella(pagina, "Text700", 30);
    m.Text702 = creacasella(pagina, "Text702", 16);
    m.Text703 = dataoperazione(pagina, "Text703");
    m.Text705 = creanumero(pagina, "Text705", 9);
    aggiungiriga(g, 0, nullptr, QStringLiteral("Nominativo:"), m.Text700);
    g->addWidget(new QLabel(QStringLiteral("(Non Obbligatorio. Non viene inserito nella "
                                           "comunicazione. Ricerca con F5 se registrato)"),
                            pagina),
                 0, 2, 1, 2);
    aggiungiriga(g, 1, nullptr, QStringLiteral("Codice fiscale:"), m.Text702);
    aggiungiriga(g, 2, nullptr, QStringLiteral("Data:"), m.Text703);
    aggiungiriga(g, 3, nullptr, QStringLiteral("Importo:"), m.Text705);
    g->addWidget(new QLabel(QStringLiteral("(importo => 3600 euro)"), pagina), 3, 2);
    m.Text700->installEventFilter(new NomeResidente(m.Text700, m.Text702));
    conpopup({m.Text700, m.Text702, m.Text703, m.Text705});
    return m;
}

ModuloNonResidenti creamodulononresidenti(QWidget* pagina, QGridLayout* g, bool acquisti) {
    struct Casella {
        const char* nome8;
        const char* nome9;
        int lunghezza; // 0: a date
        const char* etichetta;
    };
    static const Casella caselle[] = {
        {"Text801", "Text901", 31, "Ragione sociale:"},
        {"Text802", "Text902", 31, "Indirizzo sede legale:"},
        {"Text803", "Text903", 31, "Città estera sede legale:"},
        {"Text804", "Text904", 3, "Codice stato estero:"},
        {"Text805", "Text905", 31, "Cognome:"},
        {"Text806", "Text906", 31, "Nome:"},
        {"Text807", "Text907", 0, "Data di nascita:"},
        {"Text808", "Text908", 31, "Comune o stato estero di nascita:"},
        {"Text809", "Text909", 2, "Prov. di nascita:"},
        {"Text810", "Text910", 3, "Codice stato estero del domicilio:"},
        {"Text811", "Text911", 0, "Data registrazione:"},
    };
    ModuloNonResidenti m;
    for (int i = 0; i < 11; ++i) {
        const Casella& c = caselle[i];
        const char* nome = acquisti ? c.nome9 : c.nome8;
        if (c.lunghezza > 0)
            m.anagrafe[i] = creacasella(pagina, nome, c.lunghezza);
        else
            m.anagrafe[i] = i == 10 ? dataoperazione(pagina, nome) : creadata(pagina, nome);
        // Six boxes go down the left pair of columns and five down the right: index 5 gives row 5,
        // column 0, and index 7 gives row 1, column 2. The right pair is thus free from row 5,
        // where riga starts.
        aggiungiriga(g, i % 6, nullptr, QString::fromUtf8(c.etichetta), m.anagrafe[i], (i / 6) * 2);
    }
    int riga = 5;
    if (acquisti) {
        m.Text920 = creacasella(pagina, "Text920", 16);
        aggiungiriga(g, riga++, nullptr, QStringLiteral("Codice identificativo iva:"), m.Text920,
                     2);
    }
    m.numero = creacasella(pagina, acquisti ? "Text912" : "text812", 16);
    m.imponibile = importomigliaia(pagina, acquisti ? "Text913" : "Text813");
    m.imposta = importomigliaia(pagina, acquisti ? "Text914" : "Text814");
    aggiungiriga(g, riga++, nullptr, QStringLiteral("Numero:"), m.numero, 2);
    aggiungiriga(g, riga++, nullptr, QStringLiteral("Imponibile:"), m.imponibile, 2);
    aggiungiriga(g, riga++, nullptr, QStringLiteral("Imposta:"), m.imposta, 2);
    for (QLineEdit* c : m.anagrafe)
        conpopup({c});
    conpopup({m.Text920, m.numero, m.imponibile, m.imposta});
    return m;
}

std::optional<RigaOperazione> rigaresidenti(const ModuloResidenti& m, const QString& noleggio) {
    if (m.Text702->text().isEmpty()) {
        messaggio(QStringLiteral("Non è stato inserito il codice fiscale"), 48, QString());
        return std::nullopt;
    }
    if (valorenumero(m.Text705) == 0.0) {
        messaggio(QStringLiteral("Non è stato inserito l'importo"), 48, QString());
        return std::nullopt;
    }
    QString data = m.Text703->displayText();
    if (!controlladataanno(data)) {
        focus(m.Text703);
        return std::nullopt;
    }
    const QString nome = m.Text700->text();
    RigaOperazione r;
    // A missing name becomes one space, not an empty cell. The order is that of the columns: name,
    // tax code, date, amount, rental choice and a last cell left empty.
    r.celle = {nome.isEmpty() ? QStringLiteral(" ") : nomeinlista(nome),
               m.Text702->text(),
               m.Text703->displayText(),
               m.Text705->text(),
               noleggio,
               QString()};
    return r;
}

std::optional<RigaOperazione> riganonresidenti(const ModuloNonResidenti& m, bool acquisti,
                                               const QString& noleggio) {
    // An empty or unreadable box converts to 0 and fails as a typed 0 does; a negative amount
    // passes.
    if (cifreimporto(m.imponibile).toLongLong() == 0) {
        messaggio(QStringLiteral("Non è stato inserito l'imponibile"), 48, QString());
        return std::nullopt;
    }
    QLineEdit* registrazione = m.anagrafe[10];
    QString data = registrazione->displayText();
    if (!controlladataanno(data)) {
        focus(registrazione);
        return std::nullopt;
    }
    QLineEdit* nascita = m.anagrafe[6];
    QString datanascita = nascita->displayText();
    // The birth date is optional: a blank mask skips the check, but a date once begun must pass
    // it.
    if (datanascita != mascheravuota && !controlladata(datanascita)) {
        focus(nascita);
        return std::nullopt;
    }
    RigaOperazione r;
    const QString nome = m.anagrafe[0]->text();
    r.celle << (nome.isEmpty() ? QStringLiteral(" ") : nomeinlista(nome));
    // Index 6 is the birth date, whose blank mask is stored as an empty cell. Index 10, the
    // registration date, is left out here and added after the personal data. A row has either
    // Text920 or the rental choice, so both kinds end with 16 cells.
    for (int i = 1; i < 10; ++i)
        r.celle << (i == 6 ? (nascita->displayText() == mascheravuota ? QString()
                                                                      : nascita->displayText())
                           : m.anagrafe[i]->text());
    if (acquisti) r.celle << m.Text920->text();
    // The boxes' values: an empty box is 0.
    const auto valore = [](const QLineEdit* c) {
        const QString cifre = cifreimporto(c);
        return cifre.isEmpty() ? QStringLiteral("0") : cifre;
    };
    r.celle << registrazione->displayText() << m.numero->text().trimmed() << valore(m.imponibile)
            << valore(m.imposta);
    if (!acquisti) r.celle << noleggio;
    r.celle << QString();
    return r;
}

void svuotamodulo(const ModuloResidenti& m) {
    for (QLineEdit* c : {m.Text700, m.Text702, m.Text703, m.Text705})
        c->clear();
    m.Text700->setFocus(Qt::OtherFocusReason);
}

void svuotamodulo(const ModuloNonResidenti& m) {
    for (QLineEdit* c : m.anagrafe)
        c->clear();
    for (QLineEdit* c : {m.Text920, m.numero, m.imponibile, m.imposta})
        if (c) c->clear();
    m.anagrafe[0]->setFocus(Qt::OtherFocusReason);
}
