#include "tables/casellanome.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/rec_conti.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "common/stato.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <algorithm>
#include <vector>

namespace {

// The kind letter of the kind-then-name index for a box's kind.
QString letteratipo(GenereNome genere) {
    return genere == GenereNome::Fornitori ? QStringLiteral("f") : QStringLiteral("c");
}

bool nelprefisso(const QString& nome, const QString& maiuscolo) {
    const qsizetype quanti = std::min<qsizetype>(maiuscolo.size(), larghezzanome);
    return nome.left(quanti).toUpper().startsWith(maiuscolo.left(quanti));
}

// The text as typed, capitalised and in small letters: those that do not sort before it, in
// index order.
QStringList grafie(const QString& t) {
    const QString capitale = t.left(1).toUpper() + t.mid(1).toLower();
    std::vector<QByteArray> ordinate;
    for (const QString& grafia : {t, capitale, t.toLower()}) {
        const QByteArray byte = grafia.toUtf8();
        if (byte >= t.toUtf8() &&
            std::find(ordinate.begin(), ordinate.end(), byte) == ordinate.end())
            ordinate.push_back(byte);
    }
    std::sort(ordinate.begin(), ordinate.end());
    QStringList risultato;
    for (const QByteArray& byte : ordinate)
        risultato.append(QString::fromUtf8(byte));
    return risultato;
}

bool completa(TestoCasella& casella, const QString& nome, const QString& t) {
    casella.testo = nome;
    casella.inizio = static_cast<int>(t.size());
    casella.lunghezza = 50;
    return true;
}

bool trafinestre(QEvent* evento) {
    const auto motivo = static_cast<QFocusEvent*>(evento)->reason();
    return motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason;
}

bool lasciascritto(TestoCasella& casella, const QString& t) {
    casella.testo = t;
    casella.inizio = static_cast<int>(t.size());
    casella.lunghezza = 0;
    return true;
}

} // namespace

bool completadescrizione(TestoCasella& casella, int carattere, GenereNome genere,
                         bool indicetiponome) {
    if (letturaparam.pg_completamento_automatico != 1) return false;
    if (casella.inizio < casella.testo.size()) return false;
    QString t = casella.testo;
    if (casella.lunghezza > 0) t = t.left(t.size() - casella.lunghezza);

    if (carattere == 8) {
        if (t.isEmpty()) {
            casella = TestoCasella{};
            return false;
        }
        t.chop(1);
        return lasciascritto(casella, t);
    }
    if (carattere == 9 || carattere == 13) return false;
    t.append(QChar(carattere));
    if (t.size() < 3) return lasciascritto(casella, t);

    const QString maiuscolo = t.toUpper();
    const auto inizia = [&] {
        return generecomprende(genere, letturapc.tipo) &&
               letturapc.descrizione.toUpper().startsWith(maiuscolo);
    };
    if (indicetiponome) {
        statoarchivio =
            leggirecord(hpc, vmx::KeyKindName, vmx::ModeEqual, letteratipo(genere) + t, letturapc);
        if (statoarchivio == 0 && generecomprende(genere, letturapc.tipo))
            return lasciascritto(casella, t);
        statoarchivio = leggirecord(hpc, vmx::KeyKindName, vmx::ModeNext, QString(), letturapc);
        if (statoarchivio == 0 && inizia()) return completa(casella, letturapc.descrizione, t);
        return lasciascritto(casella, t);
    }
    // A box of one kind reads only the names of its kind.
    const IndiceGenere indice = indicegenere(genere);
    statoarchivio = leggirecord(hpc, indice.chiave, vmx::ModeEqual, indice.prefisso + t, letturapc);
    if (statoarchivio == 0 && generecomprende(genere, letturapc.tipo))
        return lasciascritto(casella, t);
    // Names come in index order (by their bytes), so the names that begin with a spelling of
    // the text follow that spelling as one run, and the first name past the run ends it. The
    // runs of the text as typed, capitalised and in small letters are read, those that lie
    // after the text, in index order.
    for (const QString& inizio : grafie(t)) {
        QString trovata;
        if (inizio != t) {
            statoarchivio = leggirecord(hpc, indice.chiave, vmx::ModeEqual,
                                        indice.prefisso + inizio, letturapc);
            if (statoarchivio == 0 && inizia()) return completa(casella, letturapc.descrizione, t);
        }
        for (;;) {
            statoarchivio =
                leggirecord(hpc, indice.chiave, vmx::ModeNext, QString(), letturapc, &trovata);
            if (statoarchivio != 0 || !nellindice(indice, trovata, letturapc.tipo) ||
                !nelprefisso(letturapc.descrizione, maiuscolo))
                break;
            if (inizia()) return completa(casella, letturapc.descrizione, t);
        }
    }
    return lasciascritto(casella, t);
}

CasellaNome::CasellaNome(QLineEdit* casella, GenereNome genere)
    : FiltroControllo(casella), casella_(casella), genere_(genere) {
    casella->installEventFilter(this);
}

void CasellaNome::apriricerca() {
    const QPointer<CasellaNome> guardia(this);
    ricercadacasella(casella_, [this] { return mostraricerca(genere_, casella_->window()); });
    // The window may have been closed while the lookup was up.
    if (!guardia || !viva()) return;
    emit ricercafatta();
    if (convalidaimmediata_) emit uscita();
}

bool CasellaNome::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto != casella_) return false;
    const QEvent::Type tipo = evento->type();
    // Paints and timers pass untouched; a closing window's box acts on nothing.
    if ((tipo == QEvent::FocusIn || tipo == QEvent::FocusOut || tipo == QEvent::KeyPress) &&
        !viva())
        return false;
    switch (tipo) {
    case QEvent::FocusIn: {
        // Coming back from another window (the lookup, a message) is no new entry.
        if (altrafinestra_ && trafinestre(evento)) {
            altrafinestra_ = false;
            break;
        }
        altrafinestra_ = false;
        if (suggerimentoentrata_) mostraricercaf5();
        emit entrata();
        break;
    }
    case QEvent::FocusOut: {
        // Leaving for another window is not leaving the box.
        if (trafinestre(evento)) {
            altrafinestra_ = true;
            break;
        }
        if (suggerimentouscita_) puliscistato();
        emit uscita();
        break;
    }
    case QEvent::KeyPress: {
        auto* tasto = static_cast<QKeyEvent*>(evento);
        if (tasto->key() == Qt::Key_F5) {
            apriricerca();
            return true;
        }
        if (tasto->key() == Qt::Key_Escape && chiudeconesc_) {
            if (QWidget* finestra = finestradi(casella_)) chiudifinestrafiglia(finestra);
            return true;
        }
        // The keypad's decimal key types the decimal comma.
        const bool virgola = (tasto->modifiers() & Qt::KeypadModifier) &&
                             (tasto->key() == Qt::Key_Period || tasto->key() == Qt::Key_Comma);
        int carattere = 0;
        if (virgola)
            carattere = ',';
        else if (tasto->key() == Qt::Key_Backspace)
            carattere = 8;
        else if (tasto->key() == Qt::Key_Tab)
            carattere = 9;
        else if (tasto->key() == Qt::Key_Return || tasto->key() == Qt::Key_Enter)
            carattere = 13;
        else if (!tasto->text().isEmpty() && tasto->text().at(0).isPrint())
            carattere = tasto->text().at(0).unicode();
        if (carattere == 0) break;
        if (carattere == 13 && inviouscita_) emit uscita();
        const auto scrivivirgola = [&] {
            casella_->insert(QStringLiteral(","));
            return true;
        };
        TestoCasella stato{casella_->text(),
                           casella_->hasSelectedText() ? casella_->selectionStart()
                                                       : casella_->cursorPosition(),
                           static_cast<int>(casella_->selectedText().size())};
        if (!completadescrizione(stato, carattere, genere_, indicetiponome_)) {
            if (virgola) return scrivivirgola();
            break;
        }
        casella_->setText(stato.testo.left(casella_->maxLength()));
        if (stato.lunghezza > 0)
            casella_->setSelection(
                stato.inizio,
                std::min<int>(stato.lunghezza, casella_->text().size() - stato.inizio));
        else
            casella_->setCursorPosition(stato.inizio);
        return true;
    }
    default:
        break;
    }
    return false;
}
