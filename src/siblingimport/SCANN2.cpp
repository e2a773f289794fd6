/*
 * Lets the user walk the folders of the mounted volumes and hands the chosen one over in
 * importa::cartellascelta. Moves from the list (entra) and from the drive box (cambiaunita) both
 * go through apricartella, which sets corrente_, rebuilds the list and has allineaunita bring the
 * drive box into line. "OK" hands over corrente_, the last folder opened, not a row that is merely
 * highlighted.
 */
#include "siblingimport/SCANN2.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>

SCANN2::SCANN2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SCANN2"));
    setWindowTitle(QStringLiteral("Selezione directory"));
    Label1 = new QLabel(QStringLiteral("Directory"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Dir1 = new QListWidget(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    auto* Label2 = new QLabel(QStringLiteral("Unità"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    // A volume mounted in several places, or a file mounted over a file (a container's
    // configuration), is no drive to choose: each folder root once.
    QStringList radici;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && QFileInfo(volume.rootPath()).isDir())
            radici << volume.rootPath();
    radici.removeDuplicates();
    radici.sort();
    Drive1->addItems(radici);
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("&Annulla"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    // Without this, Enter pressed in the list could also press a button of the dialog.
    Command1->setAutoDefault(false);
    Command2->setAutoDefault(false);
    auto* griglia = new QGridLayout(this);
    griglia->addWidget(Label1, 0, 0);
    griglia->addWidget(Dir1, 1, 0, 3, 1);
    griglia->addWidget(Command1, 1, 1);
    griglia->addWidget(Command2, 2, 1);
    griglia->addWidget(Label2, 4, 0);
    griglia->addWidget(Drive1, 5, 0);
    griglia->setRowStretch(3, 1);

    connect(Dir1, &QListWidget::itemActivated, this, &SCANN2::entra);
    // activated comes from a choice by the user, so setting the index in code opens no folder.
    connect(Drive1, &QComboBox::activated, this, &SCANN2::cambiaunita);
    connect(Command1, &QPushButton::clicked, this, [this] {
        importa::cartellascelta = corrente_;
        accept();
    });
    connect(Command2, &QPushButton::clicked, this, [this] {
        importa::cartellascelta.clear();
        reject();
    });

    // Every showing starts at the user's home folder.
    if (!apricartella(QDir::homePath())) apricartella(QDir::rootPath());
    // The size is set before the centring, which uses it: on a 1920x1080 screen at 0,0 the window
    // goes to 750,360.
    resize(420, 360);
    if (const QScreen* schermo = QApplication::primaryScreen()) {
        const QRect area = schermo->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

// Both tests come before any change, so a refusal leaves the list and corrente_ as they were.
bool SCANN2::apricartella(const QString& cartella) {
    QDir dir(cartella);
    if (!dir.exists() || !dir.isReadable()) return false;
    const QStringList sotto =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable, QDir::Name);
    corrente_ = QDir::cleanPath(dir.absolutePath());
    Dir1->clear();
    // As a folder list shows it: the open folders from the root down to the current one, which
    // is the folder "OK" hands over, then its folders.
    QStringList aperte;
    // Climbs from the current folder and prepends each step: "/srv/dati" gives "/", "/srv",
    // "/srv/dati". The path is added before the test, so the list holds at least one entry.
    for (QDir su(corrente_);;) {
        aperte.prepend(su.absolutePath());
        if (su.isRoot() || !su.cdUp()) break;
    }
    const QIcon aperta = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon chiusa = style()->standardIcon(QStyle::SP_DirClosedIcon);
    QListWidgetItem* attuale = nullptr;
    for (const QString& percorso : aperte) {
        // A root has no file name, so its whole path is shown.
        const QString nome = QFileInfo(percorso).fileName();
        attuale = new QListWidgetItem(aperta, nome.isEmpty() ? percorso : nome, Dir1);
        attuale->setData(Qt::UserRole, percorso);
        attuale->setToolTip(QDir::toNativeSeparators(percorso));
    }
    for (const QString& nome : sotto) {
        auto* voce = new QListWidgetItem(chiusa, nome, Dir1);
        voce->setData(Qt::UserRole, QDir(corrente_).filePath(nome));
    }
    // The loop over the open folders left attuale on the last of them, the current folder.
    Dir1->setCurrentItem(attuale);
    Label1->setToolTip(corrente_);
    allineaunita();
    return true;
}

// The path is copied out of the row first, because apricartella clears the list and destroys voce.
void SCANN2::entra(QListWidgetItem* voce) {
    if (voce) apricartella(voce->data(Qt::UserRole).toString());
}

void SCANN2::allineaunita() {
    const QSignalBlocker blocco(Drive1);
    const QString radice = QStorageInfo(corrente_).rootPath();
    const int i = Drive1->findText(radice);
    if (i >= 0) Drive1->setCurrentIndex(i);
}

// The box already shows the new choice when this runs; if that drive does not open, it goes back
// to the current folder's volume.
void SCANN2::cambiaunita(int indice) {
    if (indice < 0 || !apricartella(Drive1->itemText(indice))) allineaunita();
}
