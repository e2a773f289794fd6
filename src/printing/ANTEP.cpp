/*
 * Shows a composed document page by page at a zoom and sends it to the printer, to a chosen
 * printer or to a PDF file. ANTEP owns the Superficie that reports draw on; VistaPagine holds a
 * const reference to it, and its inner Foglio paints the current page from the surface's
 * Documento. When the surface gives its notice, aggiornapagine takes the view and the page boxes
 * back to page 1. antep() creates the window on demand and istanza remembers it until scarica;
 * mostraantep runs it modally and then deletes it, so a reference from antep() must not be kept
 * past that call.
 */
#include "printing/ANTEP.h"

#include "common/archivi.h"
#include "common/collocazione.h"
#include "common/guida.h"
#include "common/rec_param.h"
#include "printing/disegno.h"
#include "printing/misure.h"
#include "printing/uscita.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

ANTEP* istanza = nullptr;

constexpr int bordofoglio = 12; // pixels of grey around the page

} // namespace

Frecce::Frecce(QWidget* parent) : QWidget(parent) {
    auto* disposizione = new QVBoxLayout(this);
    disposizione->setContentsMargins(0, 0, 0, 0);
    disposizione->setSpacing(0);
    Su = new QToolButton(this);
    Su->setArrowType(Qt::UpArrow);
    Su->setObjectName(QStringLiteral("Su"));
    Giu = new QToolButton(this);
    Giu->setArrowType(Qt::DownArrow);
    Giu->setObjectName(QStringLiteral("Giu"));
    for (QToolButton* b : {Su, Giu}) {
        b->setFixedSize(18, 11);
        b->setAutoRepeat(true);
        disposizione->addWidget(b);
    }
    connect(Su, &QToolButton::clicked, this, &Frecce::su);
    connect(Giu, &QToolButton::clicked, this, &Frecce::giu);
}

// The page itself, white on the grey of the scroll area.
class VistaPagine::Foglio : public QWidget {
public:
    // Only stores the reference: VistaPagine creates it in its initializer list, when zoom_ and
    // pagina_ have no value yet.
    explicit Foglio(VistaPagine& vista) : QWidget(&vista), vista_(vista) {}

    // Screen pixels per twip. At zoom 100 on a 96 dpi screen it is 96/1440, so 15 twips take one
    // pixel; at zoom 80 a pixel covers 18.75.
    double scala() const { return vista_.zoom_ / 100.0 * logicalDpiX() / twipspollice; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Dark));
        const Documento& d = vista_.superficie_.documento();
        if (d.pagine.empty()) return;
        const double s = scala();
        const QRectF carta(bordofoglio, bordofoglio, d.larghezzacarta * s, d.altezzacarta * s);
        p.fillRect(carta.translated(3, 3), Qt::darkGray);
        p.fillRect(carta, Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The clip is set while coordinates are still widget pixels; after the shift and the
        // scaling, disegnapagina works in twips from the sheet's corner. pagina_ counts from 1,
        // the index passed from 0.
        p.setClipRect(carta);
        p.translate(carta.topLeft());
        p.scale(s, s);
        disegnapagina(p, d, vista_.pagina_ - 1);
    }

private:
    VistaPagine& vista_;
};

VistaPagine::VistaPagine(const Superficie& superficie, QWidget* parent)
    : QScrollArea(parent), superficie_(superficie), foglio_(new Foglio(*this)) {
    setWidget(foglio_);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundRole(QPalette::Dark);
    ridimensiona();
}

// The sheet's size in pixels, rounded up, plus the grey border on both sides and 3 pixels for the
// shadow that paintEvent draws. With no page composed, A4 is used so that the view still has a
// size.
void VistaPagine::ridimensiona() {
    const Documento& d = superficie_.documento();
    const double s = foglio_->scala();
    const double w = d.pagine.empty() ? larghezzaa4() : d.larghezzacarta;
    const double h = d.pagine.empty() ? altezzaa4() : d.altezzacarta;
    foglio_->resize(static_cast<int>(std::ceil(w * s)) + 2 * bordofoglio + 3,
                    static_cast<int>(std::ceil(h * s)) + 2 * bordofoglio + 3);
    foglio_->update();
}

void VistaPagine::impostazoom(double percentuale) {
    // std::clamp would let NaN through, as comparisons with it are false, and ridimensiona would
    // then cast it to int, which is undefined.
    if (!std::isfinite(percentuale)) return;
    zoom_ = std::clamp(percentuale, zoomminimo, zoommassimo);
    ridimensiona();
}

bool VistaPagine::mostrapagina(int pagina) {
    if (pagina < 1 || pagina > numeropagine()) return false;
    pagina_ = pagina;
    ridimensiona();
    return true;
}

void VistaPagine::aggiorna() {
    pagina_ = 1;
    ridimensiona();
}

ANTEP::ANTEP(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ANTEP"));
    setWindowTitle(QStringLiteral("Anteprima di stampa"));

    VSPrinter = new VistaPagine(superficie_, this);
    VSPrinter->setObjectName(QStringLiteral("VSPrinter"));
    const auto pulsante = [this](const char* nome, const QString& testo) {
        auto* b = new QPushButton(testo, this);
        b->setObjectName(QLatin1String(nome));
        b->setAutoDefault(false);
        return b;
    };
    command1 = pulsante("command1", QStringLiteral("&Stampa"));
    Command2 = pulsante("Command2", QStringLiteral("S&tampante"));
    Commad5 = pulsante("Commad5", QStringLiteral("&Crea PDF"));
    command3 = pulsante("command3", QStringLiteral("&Annulla"));
    const auto etichetta = [this](const char* nome, const QString& testo) {
        auto* l = new QLabel(testo, this);
        l->setObjectName(QLatin1String(nome));
        return l;
    };
    Label4 = etichetta("Label4", QStringLiteral("Pagina"));
    Label1 = etichetta("Label1", QStringLiteral("1"));
    Label5 = etichetta("Label5", QStringLiteral("1/1"));
    Label2 = etichetta("Label2", QStringLiteral("Zoom"));
    Label3 = etichetta("Label3", QStringLiteral("80"));
    Spin = new QSpinBox(this);
    Spin->setObjectName(QStringLiteral("Spin"));
    Spin->setRange(1, 1);
    Label4->setBuddy(Spin);
    Spin3 = new Frecce(this);
    Spin3->setObjectName(QStringLiteral("Spin3"));
    Spin3->Su->setAccessibleName(QStringLiteral("Prima pagina"));
    Spin3->Giu->setAccessibleName(QStringLiteral("Ultima pagina"));
    Spin2 = new Frecce(this);
    Spin2->setObjectName(QStringLiteral("Spin2"));
    Spin2->Su->setAccessibleName(QStringLiteral("Zoom +5"));
    Spin2->Giu->setAccessibleName(QStringLiteral("Zoom -5"));

    auto* barra = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(command1), static_cast<QWidget*>(Command2),
                       static_cast<QWidget*>(Commad5), static_cast<QWidget*>(command3)})
        barra->addWidget(w);
    barra->addSpacing(16);
    for (QWidget* w :
         {static_cast<QWidget*>(Label4), static_cast<QWidget*>(Label1), static_cast<QWidget*>(Spin),
          static_cast<QWidget*>(Label5), static_cast<QWidget*>(Spin3)})
        barra->addWidget(w);
    barra->addSpacing(16);
    for (QWidget* w : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(Label3),
                       static_cast<QWidget*>(Spin2)})
        barra->addWidget(w);
    barra->addStretch();
    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(barra);
    colonna->addWidget(VSPrinter, 1);

    // Runs for typed pages, arrows and the setValue calls of Spin3 alike. The maximum is read
    // again from the surface, and Label1 takes the page really shown, which stays the old one if
    // mostrapagina refuses.
    connect(Spin, &QSpinBox::valueChanged, this, [this](int valore) {
        Spin->setMaximum(std::max(1, superficie_.numeropagine()));
        VSPrinter->mostrapagina(valore);
        Label1->setText(QString::number(VSPrinter->paginamostrata()));
    });
    connect(Spin3, &Frecce::su, this, [this] {
        if (VSPrinter->mostrapagina(1)) Spin->setValue(1);
    });
    connect(Spin3, &Frecce::giu, this, [this] {
        const int ultima = superficie_.numeropagine();
        if (VSPrinter->mostrapagina(ultima)) Spin->setValue(ultima);
    });
    connect(Spin2, &Frecce::su, this, [this] {
        VSPrinter->impostazoom(VSPrinter->zoom() + 5);
        mostrazoom();
    });
    connect(Spin2, &Frecce::giu, this, [this] {
        VSPrinter->impostazoom(VSPrinter->zoom() - 5);
        mostrazoom();
    });
    connect(command1, &QPushButton::clicked, this, &ANTEP::stampa);
    connect(Command2, &QPushButton::clicked, this, &ANTEP::sceglistampante);
    connect(Commad5, &QPushButton::clicked, this, &ANTEP::creapdf);
    connect(command3, &QPushButton::clicked, this, &ANTEP::scarica);
    superficie_.impostaavviso([this] { aggiornapagine(); });

    carica();
}

void ANTEP::carica() {
    // Its frame too inside the screen's area: the scroll bar at the bottom stays in sight.
    adattaschermo(this, QSize(1000, 760));

    static const QColor sfondi[] = {QColor(215, 240, 247), QColor(189, 211, 255),
                                    QColor(224, 224, 224)};
    const int stile = letturaparam.pg_stile_sfondo;
    if (stile >= 1 && stile <= 3) {
        QPalette tavolozza = palette();
        tavolozza.setColor(QPalette::Window, sfondi[stile - 1]);
        setPalette(tavolozza);
        setAutoFillBackground(true);
    }

    // A zoom that is not a number leaves the start zoom.
    bool numero = false;
    const double zoom = letturaparam.pg_zoom.trimmed()
                            .replace(QLatin1Char(','), QLatin1Char('.'))
                            .toDouble(&numero);
    if (numero) VSPrinter->impostazoom(zoom);
    mostrazoom();
}

void ANTEP::mostrazoom() {
    Label3->setText(QString::number(std::lround(VSPrinter->zoom())));
}

void ANTEP::aggiornapagine() {
    VSPrinter->aggiorna();
    const int pagine = superficie_.numeropagine();
    Label5->setText(QStringLiteral("1/") + QString::number(pagine));
    // The view is already on page 1, so the spin box's handler is kept silent and Label1 has to be
    // written by hand. The maximum stays at least 1 even without pages.
    const QSignalBlocker blocco(Spin);
    Spin->setMaximum(std::max(1, pagine));
    Spin->setValue(1);
    Label1->setText(QStringLiteral("1"));
}

void ANTEP::bloccauscite() {
    command1->setEnabled(false);
    Command2->setEnabled(false);
    Commad5->setEnabled(false);
}

void ANTEP::stampa() {
    superficie_.stampadocumento();
    scarica();
}

void ANTEP::sceglistampante() {
    // A false answer leaves the preview open with its document; otherwise it prints and unloads as
    // stampa does.
    if (!superficie_.sceltastampante()) return;
    superficie_.stampadocumento();
    scarica();
}

// Unlike the printing commands it leaves the window open. An empty name, or a surface not in state
// Composto, ends it without writing.
void ANTEP::creapdf() {
    const QString nome = uscita::nomepdf(this);
    if (nome.isEmpty() || superficie_.stato() != StatoDocumento::Composto) return;
    uscita::salvapdfconavviso(nome, superficie_.documento());
}

// istanza is cleared only if it points here, as an ANTEP may also be built directly. The notice is
// dropped before closing so that the surface stops calling aggiornapagine. deleteLater is used,
// not delete, because this can run inside a click handler of the window's own buttons.
void ANTEP::scarica() {
    scaricato_ = true;
    if (istanza == this) istanza = nullptr;
    superficie_.impostaavviso({});
    done(QDialog::Rejected);
    // Shown modally, mostraantep deletes it when the modal show returns.
    if (!modale_) deleteLater();
}

void ANTEP::closeEvent(QCloseEvent* evento) {
    scarica();
    evento->accept();
}

// The base class is not called: QDialog's handler would close the window on Esc and look for a
// default button on Enter.
void ANTEP::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_F1) apriguida(QStringLiteral("ANTEP"));
    evento->accept();
}

ANTEP& antep() {
    if (!istanza) istanza = new ANTEP;
    return *istanza;
}

bool antepcaricato() {
    return istanza != nullptr;
}

// The pointer is taken first because scarica resets istanza while exec runs. modale_ must be true
// before exec, otherwise scarica would schedule a second deletion of the window deleted here.
void mostraantep() {
    ANTEP* finestra = &antep();
    finestra->modale_ = true;
    finestra->exec();
    if (!finestra->scaricato()) finestra->scarica();
    delete finestra;
}
