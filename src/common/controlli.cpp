#include "common/controlli.h"

#include "common/allauscita.h"
#include "common/caselladata.h"
#include "common/guida.h"
#include "common/messaggio.h"
#include "common/misurecaselle.h"
#include "common/money.h"
#include "common/stato.h"
#include "common/validita.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <optional>

namespace {

const QString mascheradata = QStringLiteral("00/00/0000;_");
const QString datavuota = QStringLiteral("__/__/____");

class VirgolaDecimale : public QObject {
public:
    explicit VirgolaDecimale(QLineEdit* casella) : QObject(casella), casella_(casella) {}

protected:
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() != QEvent::KeyPress) return false;
        const auto* tasto = static_cast<QKeyEvent*>(evento);
        if (!(tasto->modifiers() & Qt::KeypadModifier) ||
            (tasto->key() != Qt::Key_Period && tasto->key() != Qt::Key_Comma))
            return false;
        casella_->insert(QStringLiteral(","));
        return true;
    }

private:
    QLineEdit* casella_;
};

class GuidaF1 : public QObject {
public:
    GuidaF1(QWidget* finestra, QString nome) : QObject(finestra), nome_(std::move(nome)) {}

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        if (evento->type() != QEvent::ShortcutOverride && evento->type() != QEvent::KeyPress)
            return false;
        auto* tasto = static_cast<QKeyEvent*>(evento);
        if (tasto->key() != Qt::Key_F1) return false;
        auto* widget = qobject_cast<QWidget*>(oggetto);
        if (!widget || finestradi(widget) != parent()) return false;
        if (evento->type() == QEvent::KeyPress) apriguida(nome_);
        evento->accept();
        return true;
    }

private:
    QString nome_;
};

// On the window itself: it sees the key only when no control took it (an open list, a box
// that undoes its typing).
class ChiusuraEsc : public QObject {
public:
    explicit ChiusuraEsc(QWidget* finestra) : QObject(finestra), finestra_(finestra) {}

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        if (oggetto != finestra_ || evento->type() != QEvent::KeyPress) return false;
        if (static_cast<QKeyEvent*>(evento)->key() != Qt::Key_Escape) return false;
        chiudifinestrafiglia(finestra_);
        return true;
    }

private:
    QWidget* finestra_;
};

// Application-wide, so that Ctrl+Tab belongs to the pane before the main window's switch
// between its windows, which watches the whole application, sees it.
class TabulazioneTesto : public QObject {
public:
    explicit TabulazioneTesto(QTextEdit* riquadro) : QObject(riquadro), riquadro_(riquadro) {}

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        if (oggetto != riquadro_ ||
            (evento->type() != QEvent::KeyPress && evento->type() != QEvent::ShortcutOverride))
            return false;
        auto* tasto = static_cast<QKeyEvent*>(evento);
        if (tasto->key() != Qt::Key_Tab ||
            (tasto->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier)
            return false;
        if (evento->type() == QEvent::ShortcutOverride) {
            evento->accept();
            return false;
        }
        if (!riquadro_->isReadOnly()) riquadro_->textCursor().insertText(QStringLiteral("\t"));
        return true;
    }

private:
    QTextEdit* riquadro_;
};

// Marks the boxes installaformatoimporto made amount boxes, for importorifiutato.
constexpr const char* proprietaimporto = "casellaimporto";

// Points in the text that group no thousands ("1.5", "0.123", "1,5.").
bool puntisparsi(const QString& testo) {
    return senzamigliaia(testo).contains(u'.');
}

// An amount as it is being typed: its sign, the digits before the comma (points out) and the
// comma with what follows.
struct Partiimporto {
    QString segno, intero, resto;
};

std::optional<Partiimporto> partiimporto(const QString& testo) {
    const auto cifra = [](QChar c) { return c >= u'0' && c <= u'9'; };
    Partiimporto p;
    qsizetype i = 0;
    if (i < testo.size() && (testo[i] == u'-' || testo[i] == u'+')) p.segno = testo[i++];
    for (; i < testo.size() && (cifra(testo[i]) || testo[i] == u'.'); ++i)
        if (testo[i] != u'.') p.intero += testo[i];
    if (i < testo.size() && testo[i] != u',') return std::nullopt;
    p.resto = testo.mid(i);
    for (qsizetype k = 1; k < p.resto.size(); ++k)
        if (!cifra(p.resto[k])) return std::nullopt;
    return p;
}

// The text with its digits before the comma grouped, the rest as typed; any other as it is.
QString raggruppato(const QString& testo) {
    const std::optional<Partiimporto> p = partiimporto(testo);
    return p ? p->segno + conmigliaia(p->intero) + p->resto : testo;
}

// Where in testo the cursor stands after as many characters other than points as stood before
// posizione in prima.
int posizionesenzapunti(const QString& prima, int posizione, const QString& testo) {
    int conta = 0;
    for (int k = 0; k < posizione && k < prima.size(); ++k)
        if (prima[k] != u'.') ++conta;
    int p = 0;
    for (; p < testo.size() && conta > 0; ++p)
        if (testo[p] != u'.') --conta;
    return p;
}

// The box as the user knows it: its own name for a line of a grid, else its caption.
QString nomecasella(const QLineEdit* casella) {
    if (!casella->accessibleName().isEmpty()) return casella->accessibleName();
    QString nome = didascaliadi(casella);
    while (nome.endsWith(u':'))
        nome.chop(1);
    nome = nome.trimmed();
    return nome.isEmpty() ? QStringLiteral("Importo") : nome;
}

// Said once the key, the paste or the change of focus is over, not from inside the box's change.
void avvisa(QLineEdit* casella, const QString& testo) {
    QMetaObject::invokeMethod(
        casella,
        [casella, testo] {
            if (casella->isVisible()) messaggio(testo, 48, QString());
        },
        Qt::QueuedConnection);
}

// Runs after the window's own handlers of the leave, installed before them: they read the text
// as typed. The entry runs after theirs too, so that a proposal they write is also made ready
// for typing.
class FormatoImporto : public FiltroControllo {
public:
    FormatoImporto(QLineEdit* casella, bool migliaia)
        : FiltroControllo(casella), casella_(casella), migliaia_(migliaia) {}

    void formatta(bool entrata) {
        if (casella_->isReadOnly()) return;
        const std::optional<Importo> importo = leggiimporto(casella_->text());
        if (!importo) return;
        const QString& scritto = casella_->text();
        QString testo;
        if (migliaia_)
            testo = entrata ? raggruppato(scritto) : testoimportocasella(*importo);
        else
            testo = entrata ? senzamigliaia(scritto) : testocasella(*importo, 2);
        if (testo != casella_->text()) casella_->setText(testo);
    }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        if (oggetto != casella_ || !viva()) return false;
        if (evento->type() != QEvent::FocusOut && evento->type() != QEvent::FocusIn) return false;
        // Away to a popup or another window and back is no leave nor entry of the box.
        const Qt::FocusReason perche = static_cast<QFocusEvent*>(evento)->reason();
        if (perche == Qt::PopupFocusReason || perche == Qt::ActiveWindowFocusReason) return false;
        formatta(evento->type() == QEvent::FocusIn);
        // Points typed that group no thousands are told once the user leaves the box, the text
        // kept for correction.
        if (evento->type() == QEvent::FocusOut && !casella_->isReadOnly() &&
            puntisparsi(casella_->text()))
            avvisa(casella_, testonumerorifiutato(nomecasella(casella_), casella_->text()));
        return false;
    }

private:
    QLineEdit* casella_;
    bool migliaia_;
};

// A pasted amount often carries the currency sign or blanks between its groups ("€ 1 234,56"):
// they go, so that what is left is read as the amount.
void ripulisciimporto(QString& testo, int& posizione) {
    qsizetype i = 0;
    while (i < testo.size() && testo[i].isSpace())
        ++i;
    if (i < testo.size() && testo[i] == u'€') {
        testo.remove(i, 1);
        if (posizione > i) --posizione;
    }
    for (qsizetype k = testo.size() - 1; k >= 0; --k)
        if (testo[k].isSpace()) {
            testo.remove(k, 1);
            if (posizione > k) --posizione;
        }
}

// The box's own filter of what is typed. While the user is in the box its digits stay grouped
// as the box shows them once left, regrouped at each key; a point that the user types or pastes
// is taken only where the whole text groups thousands. A text the window writes is taken grouped
// or not, as it comes.
class ValidatoreImporto : public QValidator {
public:
    ValidatoreImporto(QLineEdit* casella, const QValidator* cifre, bool migliaia)
        : QValidator(casella), casella_(casella), cifre_(cifre), migliaia_(migliaia),
          corrente_(casella->text()) {
        // Where the next edit starts and what it changes, known once the edit is being checked.
        const auto segui = [this] {
            inizio_ = casella_->hasSelectedText() ? casella_->selectionStart()
                                                  : casella_->cursorPosition();
        };
        connect(casella, &QLineEdit::cursorPositionChanged, this, segui);
        connect(casella, &QLineEdit::selectionChanged, this, segui);
        connect(casella, &QLineEdit::textChanged, this, [this, segui](const QString& t) {
            corrente_ = t;
            segui();
        });
    }
    State validate(QString& testo, int& posizione) const override {
        ripulisciimporto(testo, posizione);
        const State stato = migliaia_ && casella_->hasFocus() ? battuto(testo, posizione)
                                                              : scritto(testo, posizione);
        if (stato == Invalid) rifiutato_ = testo;
        return stato;
    }
    const QString& rifiutato() const { return rifiutato_; }

private:
    State cifre(QString testo, int posizione) const {
        return cifre_ ? cifre_->validate(testo, posizione) : Acceptable;
    }
    // Grouped whole, or as the digits' filter takes it.
    State scritto(const QString& testo, int posizione) const {
        const State stato = cifre(testo, posizione);
        if (stato != Invalid || !migliaia_ || !testo.contains(u'.')) return stato;
        const QString senza = senzamigliaia(testo);
        if (senza.contains(u'.') || !leggiimporto(testo)) return Invalid;
        return cifre(senza, static_cast<int>(senza.size()));
    }
    // A point typed by its key is taken where it stands, as the thousands point the user meant
    // or as a slip the leave of the box will point out, so that no key is lost to a message in
    // the middle of the typing. A pasted point is taken only where the whole text groups.
    State battuto(QString& testo, int& posizione) const {
        const QString inserito =
            posizione > inizio_ ? testo.mid(inizio_, posizione - inizio_) : QString();
        const bool punto = inserito == QStringLiteral(".");
        if (inserito.contains(u'.') && !punto) return scritto(testo, posizione);
        // Points the user typed that group nothing stay as typed until they do.
        const bool sparsi = puntisparsi(corrente_);
        // A point taken away alone takes the digit beside it, as the user meant: the box put it.
        if (!sparsi && testo.size() + 1 == corrente_.size() &&
            QString(testo).remove(u'.') == QString(corrente_).remove(u'.')) {
            const int accanto = posizione < inizio_ ? posizione - 1 : posizione;
            if (accanto >= 0 && accanto < testo.size() && testo[accanto] != u',') {
                testo.remove(accanto, 1);
                posizione = std::min(posizione, accanto);
            }
        }
        const QString cifrebattute = QString(testo).remove(u'.');
        if ((punto || sparsi) && puntisparsi(testo)) {
            const State stato = cifre(cifrebattute, static_cast<int>(cifrebattute.size()));
            if (stato == Invalid) testo = cifrebattute;
            return stato == Invalid ? Invalid : Intermediate;
        }
        const std::optional<Partiimporto> p = partiimporto(testo);
        if (!p) return cifre(testo, posizione);
        const QString senza = p->segno + p->intero + p->resto;
        const State stato = cifre(senza, static_cast<int>(senza.size()));
        if (stato == Invalid) {
            testo = senza; // what is said of it: too many digits, not a misplaced point
            return Invalid;
        }
        const QString gruppi = p->segno + conmigliaia(p->intero) + p->resto;
        posizione = posizionesenzapunti(testo, posizione, gruppi);
        testo = gruppi;
        return stato;
    }

    QLineEdit* casella_;
    const QValidator* cifre_;
    bool migliaia_;
    mutable QString corrente_;
    mutable int inizio_ = 0;
    mutable QString rifiutato_;
};

// A number the box could read but longer than it takes, else what testonumerorifiutato says.
QString testorifiuto(const QLineEdit* casella, const QString& rifiutato) {
    const QString nome = nomecasella(casella);
    const QString senza = senzamigliaia(rifiutato);
    const int interi = casella->property("cifreintere").toInt();
    const int decimali = casella->property("cifredecimali").toInt();
    for (const QChar c : senza)
        if ((c < u'0' || c > u'9') && c != u',' && c != u'-')
            return testonumerorifiutato(nome, senza);
    if (interi <= 0) return testonumerorifiutato(nome, senza);
    QString testo =
        QStringLiteral("Il campo \"") + nome +
        QStringLiteral("\" accetta al massimo %1 cifre prima della virgola").arg(interi);
    return testo +
           (decimali > 0 ? QStringLiteral(" e %1 dopo.").arg(decimali) : QStringLiteral("."));
}

// A number longer than the box takes, before or after its decimal comma.
bool cifreinpiu(const QLineEdit* casella, const QString& rifiutato) {
    static const QRegularExpression forma(QStringLiteral("^[-+]?(\\d*)(?:,(\\d*))?$"));
    const QRegularExpressionMatch numero = forma.match(senzamigliaia(rifiutato));
    if (!numero.hasMatch()) return false;
    const int decimali = casella->property("cifredecimali").toInt();
    return numero.capturedLength(1) > casella->property("cifreintere").toInt() ||
           (decimali > 0 && numero.capturedLength(2) > decimali);
}

// The box's filter of what is typed in place of its own, and the message where it refuses; with
// solocifre only digits beyond its room are said, another refusal beeps.
void installavalidatore(QLineEdit* casella, bool migliaia, bool solocifre) {
    auto* validatore = new ValidatoreImporto(casella, casella->validator(), migliaia);
    casella->setValidator(validatore);
    QObject::connect(casella, &QLineEdit::inputRejected, casella, [casella, validatore, solocifre] {
        if (!casella->hasFocus()) return;
        const QString& rifiutato = validatore->rifiutato();
        if (solocifre && !cifreinpiu(casella, rifiutato))
            QApplication::beep();
        else
            avvisa(casella, testorifiuto(casella, rifiutato));
    });
}

// A lone surrogate half (pasted, or from an input method) would reach the archives as "?".
class TestoUnicode : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& testo, int&) const override {
        return testovalido(testo) ? Acceptable : Invalid;
    }
};

QString nomeoggetto(const char* nome) {
    return nome ? QString::fromLatin1(nome) : QString();
}

} // namespace

void installavirgoladecimale(QLineEdit* casella) {
    casella->installEventFilter(new VirgolaDecimale(casella));
}

QLineEdit* creacasella(QWidget* genitore, const char* nome, int lunghezza) {
    auto* c = new QLineEdit(genitore);
    c->setObjectName(nomeoggetto(nome));
    c->setMaxLength(lunghezza);
    c->setValidator(new TestoUnicode(c));
    adattaallalunghezza(c);
    return c;
}

QLabel* creaetichetta(QWidget* genitore, const char* nome, const QString& testo,
                      QWidget* compagno) {
    auto* l = new QLabel(testo, genitore);
    l->setObjectName(nomeoggetto(nome));
    l->setBuddy(compagno);
    return l;
}

QLabel* aggiungiriga(QGridLayout* griglia, int riga, const char* nome, const QString& testo,
                     QWidget* casella, int colonna, int campata) {
    QLabel* didascalia = creaetichetta(casella->parentWidget(), nome, testo, casella);
    griglia->addWidget(didascalia, riga, colonna);
    griglia->addWidget(casella, riga, colonna + 1, 1, campata);
    return didascalia;
}

QPushButton* creapulsante(QWidget* genitore, const char* nome, const QString& testo, bool invio) {
    auto* b = new QPushButton(testo, genitore);
    b->setObjectName(nomeoggetto(nome));
    if (!invio) b->setAutoDefault(false);
    return b;
}

QHBoxLayout* rigapulsanti(std::initializer_list<QPushButton*> pulsanti) {
    auto* riga = new QHBoxLayout;
    riga->addStretch();
    for (QPushButton* b : pulsanti)
        riga->addWidget(b);
    return riga;
}

QString didascaliadi(const QWidget* controllo) {
    for (const QLabel* l : controllo->window()->findChildren<QLabel*>())
        if (l->buddy() == controllo) {
            QString letto;
            const QString testo = l->text();
            for (qsizetype i = 0; i < testo.size(); ++i) {
                if (testo.at(i) == QLatin1Char('&') && ++i == testo.size()) break;
                letto += testo.at(i);
            }
            return letto.trimmed();
        }
    return QString();
}

QString formanumero(int interi, int decimali, bool consegno) {
    QString forma =
        (consegno ? QStringLiteral("-?") : QString()) + QStringLiteral("\\d{0,%1}").arg(interi);
    if (decimali > 0) forma += QStringLiteral("(,\\d{0,%1})?").arg(decimali);
    return forma;
}

QLineEdit* creanumero(QWidget* genitore, const char* nome, int interi, int decimali,
                      bool consegno) {
    auto* c = new QLineEdit(genitore);
    c->setObjectName(nomeoggetto(nome));
    c->setProperty("cifreintere", interi);
    c->setProperty("cifredecimali", decimali);
    c->setValidator(new QRegularExpressionValidator(
        QRegularExpression(formanumero(interi, decimali, consegno)), c));
    if (decimali > 0) installavirgoladecimale(c);
    return c;
}

double valorenumero(const QLineEdit* casella) {
    QString testo = senzamigliaia(casella->text().trimmed());
    // A point that groups no thousands makes the text no number, rather than another one.
    if (testo.contains(u'.')) return 0.0;
    return testo.replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

QString testocasella(double numero) {
    return QString::number(numero, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString testocasella(Importo importo, int decimali) {
    return formattaimporto(importo, decimali).remove(QLatin1Char('.'));
}

QString testoimportocasella(Importo importo) {
    return formattaimporto(importo, 2);
}

QString testoimportocasella(double importo) {
    return testoimportocasella(Importo::dadouble(importo));
}

void installaavvisocifre(QLineEdit* casella) {
    installavalidatore(casella, false, true);
}

void installaformatoimporto(QLineEdit* casella, bool migliaia) {
    installavalidatore(casella, migliaia, false);
    casella->installEventFilter(new FormatoImporto(casella, migliaia));
    casella->setProperty(proprietaimporto, true);
}

bool importorifiutato(QWidget* finestra) {
    for (QLineEdit* casella : finestra->findChildren<QLineEdit*>()) {
        if (!casella->property(proprietaimporto).toBool() || casella->isReadOnly()) continue;
        const QString testo = casella->text().trimmed();
        if (testo.isEmpty() || (!puntisparsi(testo) && leggiimporto(testo))) continue;
        messaggio(testonumerorifiutato(nomecasella(casella), casella->text()), 48, QString());
        casella->setFocus();
        return true;
    }
    return false;
}

QString testonumerorifiutato(const QString& nome, const QString& testo, bool percentuale) {
    const QString campo = QStringLiteral("\"") + nome + u'"';
    if (testo.contains(u'.') && (percentuale || puntisparsi(testo)))
        return QStringLiteral("Nel campo ") + campo +
               (percentuale ? QStringLiteral(" il punto non è ammesso: i decimali vanno dopo la "
                                             "virgola.")
                            : QStringLiteral(" il punto separa solo le migliaia, a gruppi di tre "
                                             "cifre (1.234,56); i decimali vanno dopo la "
                                             "virgola."));
    return QStringLiteral("Il campo ") + campo +
           (percentuale ? QStringLiteral(" accetta solo una percentuale: cifre e la virgola dei "
                                         "decimali.")
                        : QStringLiteral(" accetta solo un importo: cifre, la virgola dei decimali "
                                         "e il punto delle migliaia (1.234,56)."));
}

void scrivicasella(QLineEdit* casella, const QString& testo) {
    casella->setText(testo);
    for (QObject* figlio : casella->children())
        if (auto* formato = dynamic_cast<FormatoImporto*>(figlio))
            formato->formatta(casella->hasFocus());
}

QLineEdit* creadata(QWidget* genitore, const char* nome) {
    auto* c = new QLineEdit(genitore);
    c->setObjectName(nomeoggetto(nome));
    c->setInputMask(mascheradata);
    preparacaselladata(c);
    return c;
}

QString testodata(const QLineEdit* casella) {
    return casella->displayText() == datavuota ? QString() : casella->text();
}

QCheckBox* creaspunta(QWidget* genitore, const char* nome, const QString& testo) {
    auto* c = new QCheckBox(testo, genitore);
    c->setObjectName(nomeoggetto(nome));
    return c;
}

QGroupBox* creariquadro(QWidget* genitore, const char* nome, const QString& titolo) {
    auto* r = new QGroupBox(titolo, genitore);
    r->setObjectName(nomeoggetto(nome));
    new QVBoxLayout(r);
    return r;
}

QRadioButton* creaopzione(QButtonGroup* gruppo, QWidget* genitore, const char* nome,
                          const QString& testo) {
    auto* o = new QRadioButton(testo, genitore);
    o->setObjectName(nomeoggetto(nome));
    if (gruppo) gruppo->addButton(o);
    if (auto* riquadro = qobject_cast<QGroupBox*>(genitore))
        if (auto* colonna = qobject_cast<QVBoxLayout*>(riquadro->layout())) colonna->addWidget(o);
    return o;
}

QComboBox* creacombo(QWidget* genitore, const char* nome, const QStringList& voci,
                     bool modificabile) {
    auto* c = new QComboBox(genitore);
    c->setObjectName(nomeoggetto(nome));
    c->setEditable(modificabile);
    c->addItems(voci);
    return c;
}

QFont caratterefisso(int dimensione) {
    QFont f(QStringLiteral("Courier New"), dimensione);
    f.setStyleHint(QFont::TypeWriter);
    return f;
}

QListWidget* crealista(QWidget* genitore, const char* nome, int colonne) {
    auto* l = new QListWidget(genitore);
    l->setObjectName(nomeoggetto(nome));
    l->setFont(caratterefisso());
    if (colonne > 0)
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QString(colonne, QLatin1Char('0'))) +
                           l->frameWidth() * 2 + 24);
    return l;
}

QScrollArea* creascorrimento(QWidget* genitore, const char* nome, QWidget* contenuto) {
    auto* s = new QScrollArea(genitore);
    s->setObjectName(nomeoggetto(nome));
    s->setFrameShape(QFrame::NoFrame);
    s->setWidgetResizable(true);
    s->setFocusPolicy(Qt::NoFocus);
    s->viewport()->setFocusPolicy(Qt::NoFocus);
    s->setWidget(contenuto);
    // The control given the focus comes into sight, also where a window's code moved it on from
    // the one Tab reached; one pressed with the mouse is not moved from under it.
    QObject::connect(qApp, &QApplication::focusChanged, s, [s](QWidget*, QWidget* ora) {
        if (ora && QApplication::mouseButtons() == Qt::NoButton && s->widget() &&
            s->widget()->isAncestorOf(ora))
            s->ensureWidgetVisible(ora);
    });
    return s;
}

QTableWidget* creagriglia(QWidget* genitore, const char* nome, const QStringList& intestazioni) {
    auto* g = new QTableWidget(0, static_cast<int>(intestazioni.size()), genitore);
    g->setObjectName(nomeoggetto(nome));
    g->setHorizontalHeaderLabels(intestazioni);
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    return g;
}

void installaguida(QWidget* finestra, const QString& nome) {
    auto* guida = new GuidaF1(finestra, nome);
    // Application-wide so that the window sees F1 whichever of its controls has the focus.
    QCoreApplication::instance()->installEventFilter(guida);
}

void installaesc(QWidget* finestra) {
    finestra->installEventFilter(new ChiusuraEsc(finestra));
}

void installatabulazione(QTextEdit* riquadro) {
    riquadro->setTabChangesFocus(true);
    QCoreApplication::instance()->installEventFilter(new TabulazioneTesto(riquadro));
}
