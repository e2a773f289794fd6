#include "mainwindow/MDIForm1.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/errori.h"
#include "common/messaggio.h"
#include "common/shared.h"
#include "company/installazione.h"
#include "company/preparafinestra.h"
#include "mainwindow/AGENDA.h"
#include "mainwindow/MESSAGG.h"
#include "mainwindow/SCELTA.h"
#include "mainwindow/fineprogramma.h"

#include <QApplication>
#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QVBoxLayout>

namespace {

MDIForm1* principale = nullptr;

// Heights and places in twips, from the window's design.
constexpr int altezzapannello = 270;
constexpr int altezzabarra = 555;

QColor coloresistema(int32_t valore) {
    return QColor(valore & 0xff, (valore >> 8) & 0xff, (valore >> 16) & 0xff);
}

QPixmap sfumatura(const QSize& misura, const QColor& alto, const QColor& basso) {
    QPixmap immagine(misura);
    QPainter pittore(&immagine);
    QLinearGradient g(0, 0, 0, misura.height());
    g.setColorAt(0, alto);
    g.setColorAt(1, basso);
    pittore.fillRect(immagine.rect(), g);
    return immagine;
}

QLabel* deposito(QWidget* genitore, const char* nome, const QPixmap& immagine) {
    auto* l = new QLabel(genitore);
    l->setObjectName(QString::fromLatin1(nome));
    l->setPixmap(immagine);
    l->hide(); // a store of pictures, not shown itself
    return l;
}

QLabel* etichetta(QWidget* genitore, const char* nome, int larghezza) {
    auto* l = new QLabel(genitore);
    l->setObjectName(QString::fromLatin1(nome));
    l->setTextFormat(Qt::PlainText);
    l->resize(twipsapixel(larghezza), twipsapixel(255));
    l->move(0, twipsapixel(15));
    return l;
}

QFrame* linea(QWidget* genitore, const char* nome, int grigio) {
    auto* f = new QFrame(genitore);
    f->setObjectName(QString::fromLatin1(nome));
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, QColor(grigio, grigio, grigio));
    f->setPalette(p);
    f->setGeometry(0, twipsapixel(30), 1, twipsapixel(200));
    return f;
}

void moveorizzontale(QWidget* w, double twips) {
    w->move(twipsapixel(static_cast<int>(twips)), w->y());
}

} // namespace

MDIForm1::MDIForm1(QWidget* parent) : QMainWindow(parent) {
    principale = this;
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QStringLiteral(" Tarvo 9 - Contabilità Professionisti"));

    auto* centro = new QWidget(this);
    auto* colonna = new QVBoxLayout(centro);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->setSpacing(0);

    Picture5 = new QWidget(centro);
    Picture5->setObjectName(QStringLiteral("Picture5"));
    Picture5->setFixedHeight(twipsapixel(altezzabarra));
    Picture5->setAutoFillBackground(true);
    QPalette barra = Picture5->palette();
    barra.setBrush(QPalette::Window,
                   QBrush(sfumatura(QSize(16, twipsapixel(altezzabarra)), QColor(250, 250, 250),
                                    QColor(214, 219, 233))));
    Picture5->setPalette(barra);

    area = new QMdiArea(centro);
    area->setObjectName(QStringLiteral("area"));

    XPPanel3 = new QWidget(centro);
    XPPanel3->setObjectName(QStringLiteral("XPPanel3"));
    XPPanel3->setFixedHeight(twipsapixel(altezzapannello));

    colonna->addWidget(Picture5);
    colonna->addWidget(area, 1);
    colonna->addWidget(XPPanel3);
    setCentralWidget(centro);

    Picture1 = deposito(XPPanel3, "Picture1",
                        sfumatura(QSize(1600, 1200), QColor(236, 240, 247), QColor(150, 170, 205)));
    Picture2 = deposito(XPPanel3, "Picture2",
                        sfumatura(QSize(800, 600), QColor(255, 255, 255), QColor(215, 240, 247)));
    Picture3 = deposito(XPPanel3, "Picture3",
                        sfumatura(QSize(800, 600), QColor(255, 255, 255), QColor(195, 229, 247)));
    Picture4 = deposito(XPPanel3, "Picture4",
                        sfumatura(QSize(800, 600), QColor(255, 255, 255), QColor(224, 224, 224)));
    PictureX = deposito(XPPanel3, "PictureX", QPixmap());

    Label1 = etichetta(XPPanel3, "Label1", 4455);
    Label1->move(twipsapixel(240), Label1->y());
    Label2 = etichetta(XPPanel3, "Label2", 735);
    Label3 = etichetta(XPPanel3, "Label3", 735);
    Label4 = etichetta(XPPanel3, "Label4", 7000);
    Line1 = linea(XPPanel3, "Line1", 128);
    Line2 = linea(XPPanel3, "Line2", 224);
    Line3 = linea(XPPanel3, "Line3", 224);
    Line4 = linea(XPPanel3, "Line4", 224);
    Line5 = linea(XPPanel3, "Line5", 128);
    Line6 = linea(XPPanel3, "Line6", 128);

    // Messages and windows take the chosen style picture as their background.
    impostasfondomessaggio([] {
        return letturaparam.pg_stile_sfondo > 0 && principale ? principale->PictureX->pixmap()
                                                              : QPixmap();
    });
    impostasfondofinestre([] { return principale ? principale->PictureX->pixmap() : QPixmap(); });

    resize(1024, 720);
}

MDIForm1::~MDIForm1() {
    if (principale != this) return;
    impostasfondomessaggio(nullptr);
    impostasfondofinestre(nullptr);
    principale = nullptr;
}

MDIForm1* MDIForm1::istanza() {
    return principale;
}

void MDIForm1::creamenu() {
    Menu1 = new QMenuBar(this);
    Menu1->setObjectName(QStringLiteral("Menu1"));
    setMenuBar(Menu1);
}

void MDIForm1::preparamenupopup() {
    XPPop1 = new QMenu(this);
    XPPop1->setObjectName(QStringLiteral("XPPop1"));
}

void MDIForm1::applicaparametri() {
    XPPanel3->setVisible(letturaparam.pg_mostra_barra_stato == 1);
    Picture5->setVisible(letturaparam.pg_mostra_toolbar == 1);
    QLabel* const stili[] = {Picture2, Picture3, Picture4};
    if (letturaparam.pg_stile_sfondo >= 1 && letturaparam.pg_stile_sfondo <= 3)
        PictureX->setPixmap(stili[letturaparam.pg_stile_sfondo - 1]->pixmap());
    const QColor colore = coloresistema(letturaparam.pg_colore_sfondo);
    if (letturaparam.pg_test_immagine_sfondo == 1)
        area->setBackground(QBrush(Picture1->pixmap()));
    else
        area->setBackground(QBrush(colore));
}

void MDIForm1::carica(const AvvioProgramma& avvio) {
    creamenu();
    preparamenupopup();
    versionewindows = leggiversionewindows();

    caricapasswordarchivio(avvio.cartellaprogramma);
    cartelladati = leggicartelladati(avvio.cartellaprogramma);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    dataodierna = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    creacartelle();
    preparainstallazione();

    apridataz(113);
    if (statoarchivio != 0) {
        messaggio(QStringLiteral(
                      "Non è possibile proseguire con il programma. Nel caso di utilizzo del "
                      "programma in rete verificare il percorso, inserito nei parametri, della "
                      "directory di Tarvo95 sul server e verificare che sia stata effettuata la "
                      "condivisione e che il disco rigido del server sia connesso alla rete."),
                  16, QString());
        terminaprogramma();
        return;
    }
    apriciva(112);

    letturaparam = RecParam{};
    int32_t handle = 0;
    statoarchivio =
        apriarchivio(nomeinstallazione(QStringLiteral("param")), handle, passwordarchivio);
    erroriarchivio(OpApertura, 22, 109);
    statoarchivio = leggirecord(handle, 0, vmx::ModeEqual, QStringLiteral("1"), letturaparam);
    erroriarchivio(OpLettura, 22, 110);
    statoarchivio = VmxClose(handle);
    erroriarchivio(OpChiusura, 22, 111);
    applicaparametri();
    impostastampa();
    controllacaratterestampa(caratteristampante());
    QApplication::restoreOverrideCursor();

    show();
    if (avvio.splash) avvio.splash->close();
    controllaaggiornamento(avvio.aggiornamento, avvio.cartellaprogramma);

    SCELTA scelta(this);
    if (scelta.exec() != QDialog::Accepted) return;

    if (letturaparam.pg_mostra_agenda == 1) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        mostraagenda(area);
        QApplication::restoreOverrideCursor();
    }
}

void MDIForm1::mostraazienda() {
    Label2->setText(annolavoro);
    Label2->setToolTip(QStringLiteral("Anno contabile corrente: ") + annolavoro);
    Label4->setText(letturadataz.ragione_sociale);
}

void MDIForm1::disponi() {
    const double m = pixelatwips(frameGeometry().width()) / 2.0;
    moveorizzontale(Line1, m - 960);
    moveorizzontale(Line2, m - 951);
    moveorizzontale(Line5, m);
    moveorizzontale(Line3, m + 9);
    moveorizzontale(Line6, m + 960);
    moveorizzontale(Line4, m + 969);
    moveorizzontale(Label2, m - 840);
    moveorizzontale(Label3, m + 120);
    moveorizzontale(Label4, m + 1200);
}

void MDIForm1::resizeEvent(QResizeEvent* evento) {
    QMainWindow::resizeEvent(evento);
    disponi();
}
