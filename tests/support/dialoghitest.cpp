/*
 * Stands in for the program's dialogs from construction to destruction. Each override first
 * appends what was asked to chiesti, then lets risposta choose the answer, so a dialog is on
 * record even when nothing answers it. Open, save and folder requests pass through rispostafile_
 * and share one queue, which a test must therefore fill in the order the program asks.
 */
#include "support/dialoghitest.h"

#include <gtest/gtest.h>

namespace testsupport {

namespace {

const char* nome(TipoDialogo tipo) {
    switch (tipo) {
    case TipoDialogo::Colore:
        return "colour";
    case TipoDialogo::Apri:
        return "open-file";
    case TipoDialogo::Salva:
        return "save-file";
    case TipoDialogo::Cartella:
        return "folder";
    case TipoDialogo::Carattere:
        return "font";
    case TipoDialogo::Stampante:
        return "printer";
    }
    return "";
}

// The next answer: the queue's first, else the responder's, else a failure and a cancel.
template <typename T, typename F>
T risposta(std::deque<T>& coda, const F& risponditore, const DialogoChiesto& chiesto, T annullato) {
    // A queued cancel, such as an empty optional or false, is an answer like the others: it is
    // consumed here and the responder is not asked.
    if (!coda.empty()) {
        T r = std::move(coda.front());
        coda.pop_front();
        return r;
    }
    if (risponditore) return risponditore(chiesto);
    // Only the file and folder dialogs carry a title, so for the other kinds the quotes stay empty
    // and the kind's name tells which dialog it was.
    ADD_FAILURE() << "unexpected " << nome(chiesto.tipo) << " dialog \""
                  << chiesto.file.titolo.toStdString() << "\"";
    return annullato;
}

} // namespace

DialoghiTest::DialoghiTest() {
    impostadialoghi(this);
}

DialoghiTest::~DialoghiTest() {
    impostadialoghi(nullptr);
}

std::vector<DialogoChiesto> DialoghiTest::chiestidi(TipoDialogo tipo) const {
    std::vector<DialogoChiesto> scelti;
    for (const DialogoChiesto& d : chiesti)
        if (d.tipo == tipo) scelti.push_back(d);
    return scelti;
}

std::optional<QColor> DialoghiTest::colore(QWidget*, const QColor& iniziale) {
    chiesti.push_back({TipoDialogo::Colore, {}, iniziale, {}});
    // The cancel value is spelled with its full type because T is deduced from both the queue and
    // this argument, and a bare std::nullopt would not match.
    return risposta(colori, rispostacolore, chiesti.back(), std::optional<QColor>());
}

QString DialoghiTest::rispostafile_(const DialogoChiesto& chiesto) {
    chiesti.push_back(chiesto);
    return risposta(file, rispostafile, chiesti.back(), QString());
}

QString DialoghiTest::apri(QWidget*, const RichiestaFile& richiesta) {
    return rispostafile_({TipoDialogo::Apri, richiesta, {}, {}});
}

QString DialoghiTest::salva(QWidget*, const RichiestaFile& richiesta) {
    return rispostafile_({TipoDialogo::Salva, richiesta, {}, {}});
}

QString DialoghiTest::cartella(QWidget*, const QString& titolo, const QString& iniziale) {
    return rispostafile_({TipoDialogo::Cartella, {titolo, iniziale, {}, {}}, {}, {}});
}

std::optional<QFont> DialoghiTest::carattere(QWidget*, const QFont& iniziale) {
    chiesti.push_back({TipoDialogo::Carattere, {}, {}, iniziale});
    return risposta(caratteri, rispostacarattere, chiesti.back(), std::optional<QFont>());
}

bool DialoghiTest::stampante(QWidget*, QPrinter& stampante) {
    chiesti.push_back({TipoDialogo::Stampante, {}, {}, {}});
    const bool confermato = risposta(stampanti, rispostastampante, chiesti.back(), false);
    // The printer is touched only after a confirmation; a cancelled dialog leaves it as the caller
    // passed it.
    if (confermato && stampantescelta) stampantescelta(stampante);
    return confermato;
}

} // namespace testsupport
