#include "parties/ETIC.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/controlli.h"
#include "common/menupopup.h"
#include "common/messaggio.h"
#include "common/rec_conti.h"
#include "common/stato.h"
#include "company/preparafinestra.h"
#include "printing/ANTEP.h"
#include "tables/finestre.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr int paginanominativi = 1;
constexpr int paginaanteprima = 2;

const QColor grigio(224, 224, 224);

// The value of a box as a number: the decimal comma, nothing or no number is 0.
double valore(const QLineEdit* casella) {
    return casella->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

int intero(const QString& testo) {
    return static_cast<int>(std::trunc(
        QString(testo).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble()));
}

// A number as a box shows it, with the decimal comma.
QString inbox(double numero) {
    return QString::number(numero, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Twips as fixed-point numbers with four decimals.
QString twips(double millimetri) {
    return QString::number(std::round(millimetri * twipsmm * 10000.0) / 10000.0, 'f', 4);
}

void apritabella(Superficie& s, const LayoutEtichette& l, int colonne, int righe,
                 BordoTabella bordo) {
    s.iniziatabella();
    s.impostatabella(QString(), righe, colonne, bordo);
    s.impostacella(ImpostazioneCella::LarghezzaColonna, twips(l.larghezza));
    s.impostacella(ImpostazioneCella::AltezzaRiga, twips(l.altezza));
    s.impostacella(ImpostazioneCella::Allineamento, static_cast<double>(l.allineamento));
}

void mettietichetta(Superficie& s, int riga, int colonna, const QString& testo) {
    s.impostacella(ImpostazioneCella::Testo, testo, Celle{riga, colonna, riga, colonna});
}

QString colonna31(const QString& testo) {
    return testo.size() > 31 ? testo.left(30) + QLatin1Char(' ') : testo.leftJustified(31);
}

std::optional<QFont> dialogocaratterepredefinito(const QFont& attuale, QWidget* genitore) {
    bool confermato = false;
    const QFont scelto = QFontDialog::getFont(&confermato, attuale, genitore);
    if (!confermato) return std::nullopt;
    return scelto;
}

QString dialogofile(QWidget* genitore, bool salva) {
    QFileDialog dialogo(genitore, salva ? QStringLiteral("Salva") : QStringLiteral("Apri"));
    dialogo.setAcceptMode(salva ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialogo.setFileMode(salva ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialogo.setNameFilter(QStringLiteral("*.eti"));
    dialogo.setDefaultSuffix(QStringLiteral("eti"));
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return {};
    return dialogo.selectedFiles().constFirst();
}

void rifiuta(const QString& testo) {
    QApplication::beep();
    messaggio(testo, 48, QString());
}

} // namespace

QString testoetichetta(const std::array<QString, 5>& righe) {
    return QStringList(righe.begin(), righe.end()).join(QLatin1Char('\r'));
}

QString testoetichetta(const RecPc& conto) {
    QStringList righe{conto.descrizione};
    if (!conto.descrizione2.isEmpty()) righe.append(conto.descrizione2);
    righe.append(conto.indirizzo);
    righe.append(conto.cap + QLatin1Char(' ') + conto.citta + QLatin1Char(' ') + conto.provincia);
    return righe.join(QLatin1Char('\r'));
}

QString vocenominativo(const RecPc& conto, const QString& codice) {
    QString voce = colonna31(conto.descrizione) + colonna31(conto.indirizzo) + conto.citta +
                   QString(50, QLatin1Char(' ')) + codice;
    return voce.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString codicedavoce(const QString& voce) {
    return voce.right(5);
}

QStringList vocinominativi(Parte parte) {
    QStringList voci;
    const QString tipo = tipoparte(parte);
    VmxBOF(hpc, 1);
    RecPc conto;
    QString chiave, codice;
    while (leggirecord(hpc, 1, vmx::ModeNext, QString(), conto, &chiave, &codice) == 0)
        if (conto.tipo == tipo) voci.append(vocenominativo(conto, codice));
    return voci;
}

std::optional<QStringList> raccoltaetichette(const QStringList& codici, int copie) {
    QStringList etichette;
    for (const QString& codice : codici) {
        RecPc conto;
        if (leggirecord(hpc, 0, vmx::ModeEqual, codice, conto) != 0) continue;
        if (etichette.size() + copie > massimoetichette) return std::nullopt;
        const QString testo = testoetichetta(conto);
        for (int i = 0; i < copie; ++i)
            etichette.append(testo);
    }
    return etichette;
}

void impostafoglio(Superficie& s, const LayoutEtichette& l) {
    ModificaCarattere m;
    m.nome = l.carattere.nome;
    m.dimensione = l.carattere.dimensione;
    m.grassetto = l.carattere.grassetto;
    m.corsivo = l.carattere.corsivo;
    m.barrato = l.carattere.barrato;
    m.sottolineato = l.carattere.sottolineato;
    s.impostacarattere(m);
    // Only the height: the width stays the surface's own.
    switch (l.tipocarta) {
    case 1:
        s.impostacarta(0, 16839.9);
        break;
    case 2:
        s.impostacarta(0, 11 * 1440.0);
        break;
    case 3:
        s.impostacarta(0, 12 * 1440.0);
        break;
    case 4:
        s.impostacarta(0, l.altezzapersonalizzata * twipsmm);
        break;
    default:
        break;
    }
    s.impostamargini(Margine::Sinistro, l.marginesinistro * twipsmm);
    s.impostamargini(Margine::Destro, 0.0);
    s.impostamargini(Margine::Alto, l.marginealto * twipsmm);
    s.impostamargini(Margine::Basso, 0.0);
}

void anteprimaetichette(Superficie& s, const LayoutEtichette& l) {
    s.impostaanteprima(true);
    impostafoglio(s, l);
    s.iniziadocumento();
    const int colonne = intero(l.colonne);
    const int righe = intero(l.righe);
    apritabella(s, l, colonne, righe, BordoTabella::Tutti);
    const QString testo = testoetichetta(l.testi);
    for (int r = 1; r <= righe; ++r)
        for (int c = 1; c <= colonne; ++c)
            mettietichetta(s, r, c, testo);
    s.chiuditabella();
    s.chiudidocumento();
}

void stampaetichette(Superficie& s, const LayoutEtichette& l, const QStringList& etichette) {
    s.impostaanteprima(false);
    impostafoglio(s, l);
    const int colonne = intero(l.colonne);
    const int righe = intero(l.righe);
    s.iniziadocumento();
    const qsizetype n = etichette.size();
    if (n == 0 || colonne <= 0 || righe <= 0) {
        s.chiudidocumento();
        return;
    }
    qsizetype messe = 0;
    while (true) {
        apritabella(s, l, colonne, righe, BordoTabella::Nessuno);
        for (int r = 1; r <= righe; ++r) {
            for (int c = 1; c <= colonne; ++c) {
                mettietichetta(s, r, c, etichette[messe]);
                if (++messe == n) {
                    s.chiuditabella();
                    s.chiudidocumento();
                    return;
                }
            }
        }
        s.chiuditabella();
        s.nuovapagina();
    }
}

ETIC::ETIC(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ETIC"));
    setWindowTitle(QStringLiteral("Etichette"));

    const auto radio = [](QWidget* genitore, const char* nome, const QString& testo) {
        auto* r = new QRadioButton(testo, genitore);
        r->setObjectName(QString::fromLatin1(nome));
        return r;
    };
    const auto casella = [](QWidget* genitore, const char* nome, const QString& forma) {
        auto* c = new QLineEdit(genitore);
        c->setObjectName(QString::fromLatin1(nome));
        if (!forma.isEmpty())
            c->setValidator(new QRegularExpressionValidator(QRegularExpression(forma), c));
        return c;
    };
    const auto etichetta = [](QWidget* genitore, const QString& testo, QWidget* compagno) {
        auto* l = new QLabel(testo, genitore);
        if (compagno) l->setBuddy(compagno);
        return l;
    };
    const QString intero2 = QStringLiteral("\\d{0,2}");
    const QString intero3 = QStringLiteral("\\d{0,3}");
    const QString millimetri = QStringLiteral("\\d{0,3}(,\\d{0,2})?");

    TabPro1 = new QTabWidget(this);
    TabPro1->setObjectName(QStringLiteral("TabPro1"));

    // "Etichette"
    auto* foglio = new QWidget(TabPro1);
    auto* carta = new QGroupBox(QStringLiteral("Foglio"), foglio);
    Option8 = radio(carta, "Option8", QStringLiteral("A4"));
    Option9 = radio(carta, "Option9", QStringLiteral("11 pollici"));
    Option10 = radio(carta, "Option10", QStringLiteral("12 pollici"));
    Option11 = radio(carta, "Option11", QStringLiteral("Altezza mm:"));
    text25 = casella(carta, "text25", intero3);
    text25->setAccessibleName(QStringLiteral("Altezza mm:"));
    auto* gruppocarta = new QButtonGroup(this);
    for (QRadioButton* r : {Option8, Option9, Option10, Option11})
        gruppocarta->addButton(r);
    auto* gcarta = new QGridLayout(carta);
    gcarta->addWidget(Option8, 0, 0);
    gcarta->addWidget(Option9, 1, 0);
    gcarta->addWidget(Option10, 2, 0);
    gcarta->addWidget(Option11, 3, 0);
    gcarta->addWidget(text25, 3, 1);

    auto* misure = new QGroupBox(QStringLiteral("Etichette"), foglio);
    text1 = casella(misure, "text1", intero2);
    text2 = casella(misure, "text2", intero2);
    text3 = casella(misure, "text3", millimetri);
    text4 = casella(misure, "text4", millimetri);
    text5 = casella(misure, "text5", millimetri);
    text6 = casella(misure, "text6", millimetri);
    auto* gmisure = new QGridLayout(misure);
    const std::pair<const char*, QLineEdit*> voci[] = {
        {"Colonne:", text1},    {"Righe:", text2},          {"Larghezza mm:", text3},
        {"Altezza mm:", text4}, {"Margine sn. mm:", text5}, {"Margine alto mm:", text6}};
    int riga = 0;
    for (const auto& [testo, c] : voci) {
        gmisure->addWidget(etichetta(misure, QString::fromUtf8(testo), c), riga, 0);
        gmisure->addWidget(c, riga++, 1);
    }

    command1 = creapulsante(foglio, "command1", QStringLiteral("Font"), false);
    Label2 = new QLabel(foglio);
    Label2->setObjectName(QStringLiteral("Label2"));
    Combo1 = new QComboBox(foglio);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    auto* allineamento = etichetta(foglio, QStringLiteral("Allineamento testo"), Combo1);

    auto* fonte = new QGroupBox(QStringLiteral("Nominativi"), foglio);
    Option1 = radio(fonte, "Option1", QStringLiteral("Manuale"));
    Option2 = radio(fonte, "Option2", QStringLiteral("Clienti"));
    Option12 = radio(fonte, "Option12", QStringLiteral("Fornitori"));
    auto* gruppofonte = new QButtonGroup(this);
    for (QRadioButton* r : {Option1, Option2, Option12})
        gruppofonte->addButton(r);
    testo1 = casella(fonte, "testo1", QString());
    testo2 = casella(fonte, "testo2", QString());
    testo3 = casella(fonte, "testo3", QString());
    testo4 = casella(fonte, "testo4", QString());
    testo5 = casella(fonte, "testo5", QString());
    auto* gfonte = new QGridLayout(fonte);
    gfonte->addWidget(Option1, 0, 0);
    gfonte->addWidget(Option2, 1, 0);
    gfonte->addWidget(Option12, 2, 0);
    int n = 0;
    for (QLineEdit* t : {testo1, testo2, testo3, testo4, testo5}) {
        t->setMaxLength(30);
        t->setAccessibleName(QStringLiteral("Riga %1 dell'etichetta").arg(++n));
        gfonte->addWidget(t, n - 1, 1);
    }

    auto* giro = new QGroupBox(QStringLiteral("Stampa"), foglio);
    Option6 = radio(giro, "Option6", QStringLiteral("Singola"));
    Option7 = radio(giro, "Option7", QStringLiteral("Circolare"));
    auto* gruppogiro = new QButtonGroup(this);
    gruppogiro->addButton(Option6);
    gruppogiro->addButton(Option7);
    text7 = casella(giro, "text7", intero3);
    Label13 = etichetta(giro, QStringLiteral("Numero totale:"), text7);
    Label13->setObjectName(QStringLiteral("Label13"));
    auto* ggiro = new QGridLayout(giro);
    ggiro->addWidget(Option6, 0, 0);
    ggiro->addWidget(Option7, 0, 1);
    ggiro->addWidget(Label13, 1, 0);
    ggiro->addWidget(text7, 1, 1);

    Command3 = creapulsante(foglio, "Command3", QStringLiteral("Apri"), false);
    Command2 = creapulsante(foglio, "Command2", QStringLiteral("Salva"), false);

    auto* gfoglio = new QGridLayout(foglio);
    gfoglio->addWidget(carta, 0, 0);
    gfoglio->addWidget(misure, 0, 1);
    auto* rigacarattere = new QHBoxLayout;
    rigacarattere->addWidget(command1);
    rigacarattere->addWidget(Label2, 1);
    rigacarattere->addWidget(allineamento);
    rigacarattere->addWidget(Combo1);
    gfoglio->addLayout(rigacarattere, 1, 0, 1, 2);
    gfoglio->addWidget(fonte, 2, 0);
    gfoglio->addWidget(giro, 2, 1);
    auto* file = new QHBoxLayout;
    file->addStretch();
    file->addWidget(Command3);
    file->addWidget(Command2);
    gfoglio->addLayout(file, 3, 0, 1, 2);
    TabPro1->addTab(foglio, QStringLiteral("Etichette"));

    // "Nominativi"
    auto* nominativi = new QWidget(TabPro1);
    List1 = new QListWidget(nominativi);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setSelectionMode(QAbstractItemView::MultiSelection);
    List1->setFont(QFont(QStringLiteral("Courier New"), 10));
    Command6 = creapulsante(nominativi, "Command6", QStringLiteral("Deseleziona tutto"), false);
    auto* cnominativi = new QVBoxLayout(nominativi);
    cnominativi->addWidget(List1, 1);
    cnominativi->addWidget(Command6, 0, Qt::AlignLeft);
    TabPro1->addTab(nominativi, QStringLiteral("Nominativi"));

    // "Anteprima"
    VSPrinter1 = new VistaPagine(superficie_, TabPro1);
    VSPrinter1->setObjectName(QStringLiteral("VSPrinter1"));
    VSPrinter1->impostazoom(50);
    TabPro1->addTab(VSPrinter1, QStringLiteral("Anteprima"));
    superficie_.impostaavviso([this] { VSPrinter1->aggiorna(); });

    Command4 = creapulsante(this, "Command4", QStringLiteral("&Stampa"), false);
    Command5 = creapulsante(this, "Command5", QStringLiteral("&Annulla"), false);
    Label39 = new QLabel(
        QStringLiteral("ATTENZIONE: DEVE ESSERE IN PRIMO PIANO LA SCHEDA ANTEPRIMA"), this);
    Label39->setObjectName(QStringLiteral("Label39"));
    auto* sotto = new QHBoxLayout;
    sotto->addWidget(Label39, 1);
    sotto->addWidget(Command4);
    sotto->addWidget(Command5);
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(TabPro1, 1);
    colonna->addLayout(sotto);

    // Load.
    coloraschede(TabPro1);
    resize(760, 560);
    preparafinestra(this);
    Combo1->addItems({QStringLiteral("in alto a sinistra"), QStringLiteral("in alto e centrato"),
                      QStringLiteral("in alto a destra"), QStringLiteral("in basso a sinistra"),
                      QStringLiteral("in basso e centrato"), QStringLiteral("in basso a destra"),
                      QStringLiteral("centrato a sinistra"), QStringLiteral("centrato"),
                      QStringLiteral("centrato a destra")});
    Combo1->setCurrentIndex(6);
    mostracarattere();
    Option8->setChecked(true);
    text25->setEnabled(false);
    Option1->setChecked(true);
    Option6->setChecked(true);
    Option7->setEnabled(false);
    TabPro1->setTabEnabled(paginanominativi, false);

    for (QLineEdit* c :
         {testo1, testo2, testo3, testo4, testo5, text1, text2, text3, text4, text5, text7})
        installamenumodifica(c);
    for (QLineEdit* c : findChildren<QLineEdit*>())
        installavirgoladecimale(c);
    tabelle::installaguida(this, QStringLiteral("ETIC"));

    connect(Option8, &QRadioButton::clicked, this, [this] { sceglitipocarta(1); });
    connect(Option9, &QRadioButton::clicked, this, [this] { sceglitipocarta(2); });
    connect(Option10, &QRadioButton::clicked, this, [this] { sceglitipocarta(3); });
    connect(Option11, &QRadioButton::clicked, this, [this] { sceglitipocarta(4); });
    connect(Option1, &QRadioButton::clicked, this, &ETIC::sceglimanuale);
    connect(Option2, &QRadioButton::clicked, this, [this] { sceglifonte(Parte::Cliente); });
    connect(Option12, &QRadioButton::clicked, this, [this] { sceglifonte(Parte::Fornitore); });
    connect(Option7, &QRadioButton::toggled, this, [this](bool scelto) {
        if (scelto) text7->setText(QStringLiteral("1"));
    });
    connect(Option7, &QRadioButton::clicked, this, [this] { text7->setText(QStringLiteral("1")); });
    connect(command1, &QPushButton::clicked, this, &ETIC::sceglicarattere);
    connect(Command6, &QPushButton::clicked, this, &ETIC::selezionatutto);
    connect(TabPro1, &QTabWidget::currentChanged, this, [this](int pagina) {
        if (pagina == paginaanteprima) anteprima();
    });
    connect(Command4, &QPushButton::clicked, this, &ETIC::stampa);
    connect(Command5, &QPushButton::clicked, this, [this] { chiudifinestrafiglia(this); });
    connect(Command2, &QPushButton::clicked, this, &ETIC::salva);
    connect(Command3, &QPushButton::clicked, this, &ETIC::apri);
}

ETIC::~ETIC() {
    // The pages going away must not compose a preview on a surface that is gone.
    TabPro1->disconnect(this);
    superficie_.impostaavviso({});
}

int ETIC::tipocarta() const {
    if (Option9->isChecked()) return 2;
    if (Option10->isChecked()) return 3;
    if (Option11->isChecked()) return 4;
    return 1;
}

LayoutEtichette ETIC::layout() const {
    LayoutEtichette l;
    l.tipocarta = tipocarta();
    l.altezzapersonalizzata = valore(text25);
    l.colonne = text1->text();
    l.righe = text2->text();
    l.larghezza = valore(text3);
    l.altezza = valore(text4);
    l.marginesinistro = valore(text5);
    l.marginealto = valore(text6);
    l.carattere = carattere_;
    l.allineamento = Combo1->currentIndex();
    l.testi = {testo1->text(), testo2->text(), testo3->text(), testo4->text(), testo5->text()};
    return l;
}

void ETIC::sceglitipocarta(int tipo) {
    QRadioButton* opzioni[] = {Option8, Option9, Option10, Option11};
    if (tipo < 1 || tipo > 4) return;
    opzioni[tipo - 1]->setChecked(true);
    if (tipo == 4) {
        text25->setEnabled(true);
    } else {
        text25->setText(QStringLiteral("0"));
        text25->setEnabled(false);
    }
}

void ETIC::sceglimanuale() {
    for (QLineEdit* t : {testo1, testo2, testo3, testo4, testo5}) {
        t->setEnabled(true);
        QPalette tavolozza = t->palette();
        tavolozza.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
        t->setPalette(tavolozza);
    }
    Option6->setEnabled(true);
    Option6->setChecked(true);
    Option7->setEnabled(false);
    Label13->setText(QStringLiteral("Numero totale:"));
    TabPro1->setTabEnabled(paginanominativi, false);
}

void ETIC::sceglifonte(Parte parte) {
    for (QLineEdit* t : {testo1, testo2, testo3, testo4, testo5}) {
        t->setEnabled(false);
        QPalette tavolozza = t->palette();
        tavolozza.setColor(QPalette::Base, grigio);
        t->setPalette(tavolozza);
    }
    Option7->setEnabled(true);
    Option7->setChecked(true);
    Option6->setEnabled(false);
    Label13->setText(QStringLiteral("Numero per nominativo:"));
    TabPro1->setTabEnabled(paginanominativi, true);
    TabPro1->setTabText(paginanominativi, parte == Parte::Cliente ? QStringLiteral("Clienti")
                                                                  : QStringLiteral("Fornitori"));
    List1->clear();
    List1->addItems(vocinominativi(parte));
    List1->selectAll();
    if (List1->count() > 0) List1->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    List1->scrollToTop();
}

void ETIC::selezionatutto() {
    const bool deseleziona = Command6->text() == QLatin1String("Deseleziona tutto");
    if (deseleziona)
        List1->clearSelection();
    else
        List1->selectAll();
    if (List1->count() > 0) List1->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    List1->scrollToTop();
    Command6->setText(deseleziona ? QStringLiteral("Seleziona tutto")
                                  : QStringLiteral("Deseleziona tutto"));
}

void ETIC::mostracarattere() {
    QFont fonte = Label2->font();
    fonte.setFamily(carattere_.nome);
    Label2->setFont(fonte);
    Label2->setText(carattere_.nome + QStringLiteral("  ") +
                    QString::number(carattere_.dimensione, 'g', 15));
}

void ETIC::sceglicarattere() {
    QFont attuale(carattere_.nome);
    attuale.setPointSizeF(carattere_.dimensione);
    attuale.setBold(carattere_.grassetto);
    attuale.setItalic(carattere_.corsivo);
    attuale.setStrikeOut(carattere_.barrato);
    attuale.setUnderline(carattere_.sottolineato);
    const auto dialogo = dialogocarattere ? dialogocarattere : dialogocaratterepredefinito;
    if (const std::optional<QFont> scelto = dialogo(attuale, this)) {
        carattere_.nome = scelto->family();
        if (scelto->pointSizeF() > 0) carattere_.dimensione = scelto->pointSizeF();
        carattere_.grassetto = scelto->bold();
        carattere_.corsivo = scelto->italic();
    }
    mostracarattere();
}

void ETIC::anteprima() {
    anteprimaetichette(superficie_, layout());
}

void ETIC::stampa() {
    if (intero(text7->text()) == 0) return;
    if (tipocarta() == 4 && valore(text25) == 0) {
        rifiuta(QStringLiteral("Non è stato inserita l'altezza del foglio personalizzato"));
        return;
    }
    if (valore(text1) == 0) {
        rifiuta(QStringLiteral("Non è stato inserito il numero di colonne"));
        return;
    }
    if (valore(text2) == 0) {
        rifiuta(QStringLiteral("Non è stato inserito il numero di righe"));
        return;
    }
    if (!superficie_.sceltastampante()) return;
    std::optional<Clessidra> clessidra(std::in_place);
    const LayoutEtichette l = layout();
    const int copie = intero(text7->text());
    QStringList etichette;
    if (Option1->isChecked()) {
        const QString testo = testoetichetta(l.testi);
        for (int i = 0; i < copie; ++i)
            etichette.append(testo);
    } else {
        QStringList codici;
        for (int i = 0; i < List1->count(); ++i)
            if (List1->item(i)->isSelected()) codici.append(codicedavoce(List1->item(i)->text()));
        std::optional<QStringList> raccolte = raccoltaetichette(codici, copie);
        if (!raccolte) {
            clessidra.reset();
            messaggio(QStringLiteral("Le etichette da stampare sono più di %1: ridurre i "
                                     "nominativi selezionati o il numero per nominativo")
                          .arg(massimoetichette),
                      48, QString());
            return;
        }
        etichette = std::move(*raccolte);
    }
    stampaetichette(superficie_, l, etichette);
}

void ETIC::salva() {
    const auto dialogo =
        dialogosalva ? dialogosalva : [](QWidget* g) { return dialogofile(g, true); };
    const QString percorso = dialogo(this);
    if (percorso.isEmpty()) return;
    scrivieti(percorso, layout());
}

void ETIC::apri() {
    const auto dialogo =
        dialogoapri ? dialogoapri : [](QWidget* g) { return dialogofile(g, false); };
    const QString percorso = dialogo(this);
    if (percorso.isEmpty()) return;
    LayoutEtichette l = layout();
    const RigheEti lette = leggieti(percorso, l);
    applica(l, lette);
}

void ETIC::applica(const LayoutEtichette& l, RigheEti lette) {
    if (lette[0]) sceglitipocarta(l.tipocarta);
    if (lette[1]) text25->setText(inbox(l.altezzapersonalizzata));
    if (lette[2]) text1->setText(l.colonne);
    if (lette[3]) text2->setText(l.righe);
    QLineEdit* misure[] = {text3, text4, text5, text6};
    const double valori[] = {l.larghezza, l.altezza, l.marginesinistro, l.marginealto};
    for (int i = 0; i < 4; ++i)
        if (lette[4 + i]) misure[i]->setText(inbox(valori[i]));
    if (lette[8]) carattere_.nome = l.carattere.nome;
    if (lette[9]) carattere_.dimensione = l.carattere.dimensione;
    if (lette[8] || lette[9]) mostracarattere();
    if (lette[10]) carattere_.grassetto = l.carattere.grassetto;
    if (lette[11]) carattere_.corsivo = l.carattere.corsivo;
    if (lette[12]) carattere_.barrato = l.carattere.barrato;
    if (lette[13]) carattere_.sottolineato = l.carattere.sottolineato;
    if (lette[14]) Combo1->setCurrentIndex(l.allineamento);
    QLineEdit* testi[] = {testo1, testo2, testo3, testo4, testo5};
    for (int i = 0; i < 5; ++i)
        if (lette[15 + i]) testi[i]->setText(l.testi[i]);
}
