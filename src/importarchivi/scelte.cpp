/*
 * Fills the company and year lists, turns a chosen name into its code and checks the company's
 * password. The company register is opened by elencaaziendecartella and stays open in the caller's
 * handle, which codicedinome and passwordaccettata then read through. Reads leave their result in
 * the shared statoarchivio.
 */
#include "importarchivi/scelte.h"

#include "common/accesso.h"
#include "common/password.h"
#include "common/rec_installazione.h"
#include "importarchivi/messaggi.h"
#include "importarchivi/prx1.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QInputDialog>
#include <QLineEdit>

namespace importa {

// Starts before the first entry of index 1 and steps forward until a read gives a status other
// than 0, which stays in statoarchivio. Names are added to what the list already holds.
void elencaaziende(int32_t handle, QComboBox* lista) {
    statoarchivio = VmxBOF(handle, 1);
    while (statoarchivio == 0) {
        RecDataz azienda;
        QString nome;
        statoarchivio = leggirecord(handle, 1, vmx::ModeNext, QString(), azienda, &nome);
        if (statoarchivio == 0) lista->addItem(nome);
    }
}

bool elencaaziendecartella(const QString& cartella, int32_t& handle, QComboBox* lista,
                           const QString& seguito) {
    // Kept apart from statoarchivio, which the listing overwrites: the tests below need the result
    // of the opening itself.
    const int16_t aperto = apri(cartella + QStringLiteral("dataz"), handle);
    statoarchivio = aperto;
    if (aperto != vmx::Missing) mostraerrorearchivio(2, 3, 113);
    if (aperto == 0) elencaaziende(handle, lista);
    if (lista->count() > 0) return true;
    // Other failures have already been reported above, so they get no second message.
    if (aperto == 0 || aperto == vmx::Missing)
        messaggiosistema(QStringLiteral("Nella cartella ") + QDir::toNativeSeparators(cartella) +
                             QStringLiteral(" non c'è ") + seguito,
                         48, QStringLiteral("Importazione dati"));
    return false;
}

bool elencaaziendedestinazione(QComboBox* lista) {
    const bool elencate = elencaaziendecartella(
        cartelladati, hdataz, lista,
        QStringLiteral("ancora nessuna azienda: crearla prima con Tarvo 9 Contabilità "
                       "Professionisti, poi importare i dati in essa."));
    // A combo box selects the first item it receives; clearing that makes the user choose the
    // target company.
    lista->setCurrentIndex(-1);
    return elencate;
}

QString codicedinome(int32_t handle, const QString& nome) {
    RecDataz azienda;
    QString primaria;
    statoarchivio = leggirecord(handle, 1, vmx::ModeEqual, nome, azienda, nullptr, &primaria);
    mostraerrorearchivio(5, 3, 1294);
    return statoarchivio == 0 ? primaria : QString();
}

void elencaanni(const QString& cartella, const QString& codice, QComboBox* anni) {
    for (int anno = 1990; anno <= 2050; ++anno) {
        const QString testo = QString::number(anno);
        int32_t hct = 0;
        // A year that does not open is simply not listed, so nothing is reported here.
        if (apri(cartella + testo + codice + QStringLiteral("ct"), hct) == 0) {
            anni->addItem(testo);
            VmxClose(hct);
        }
    }
    // An empty list gives -1, which is no selection. With 2019 and 2021 listed and the current
    // year absent, 2021 is chosen.
    anni->setCurrentIndex(anni->count() - 1);
    const int corrente = anni->findText(QString::number(QDate::currentDate().year()));
    if (corrente >= 0) anni->setCurrentIndex(corrente);
}

// Needs hdataz open and codiceazienda set, as the record is read by its code through index 0.
bool passwordaccettata(QWidget* genitore) {
    RecDataz azienda;
    statoarchivio = leggirecord(hdataz, 0, vmx::ModeEqual, codiceazienda, azienda);
    // A record that cannot be read (held by another workstation, gone) could have a password:
    // nothing is imported without it.
    mostraerrorearchivio(5, 3, 1294);
    if (statoarchivio != 0) return false;
    if (azienda.password.isEmpty()) return true;
    std::optional<QString> digitata;
    if (chiedipassword) {
        digitata = chiedipassword();
    } else {
        bool ok = false;
        const QString t =
            QInputDialog::getText(genitore, QStringLiteral("Password"), QStringLiteral("Password"),
                                  QLineEdit::Password, QString(), &ok);
        if (ok) digitata = t;
    }
    // Giving up leaves digitata without a value, so the answer is false with no message; only a
    // password actually typed can be called wrong.
    if (digitata && verificapassword(azienda.password, *digitata)) return true;
    if (digitata) rifiuta(QStringLiteral("Password errata"));
    return false;
}

void rifiuta(const QString& testo) {
    beep();
    messaggiosistema(testo, 48);
}

// In test mode with no answer queued this gives false.
bool confermauscita(const QString& testo) {
    return messaggiosistema(testo, 292) == RispostaSi;
}

} // namespace importa
