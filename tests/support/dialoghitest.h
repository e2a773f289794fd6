// The standard dialogs answered by a test: each kind takes its answers from a queue, then from
// its responder; a dialog that nothing answers fails the test at once and is cancelled. Every
// dialog asked is recorded. Installed while the object lives.
#pragma once

#include "common/dialoghi.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace testsupport {

enum class TipoDialogo { Colore, Apri, Salva, Cartella, Carattere, Stampante };

struct DialogoChiesto {
    TipoDialogo tipo;
    RichiestaFile file; // file dialogs; the folder dialog fills titolo and cartella
    QColor colore;      // the colour dialog's starting colour
    QFont carattere;    // the font dialog's starting font
};

class DialoghiTest : public Dialoghi {
public:
    DialoghiTest();
    ~DialoghiTest() override;
    DialoghiTest(const DialoghiTest&) = delete;
    DialoghiTest& operator=(const DialoghiTest&) = delete;

    std::deque<std::optional<QColor>> colori;
    std::deque<QString> file; // open, save and folder dialogs alike
    std::deque<std::optional<QFont>> caratteri;
    std::deque<bool> stampanti;

    // Answer when the queue is empty: the dialog asked, the answer given.
    std::function<std::optional<QColor>(const DialogoChiesto&)> rispostacolore;
    std::function<QString(const DialogoChiesto&)> rispostafile;
    std::function<std::optional<QFont>(const DialogoChiesto&)> rispostacarattere;
    std::function<bool(const DialogoChiesto&)> rispostastampante;
    // What a confirmed printer dialog sets the printer to, as the user would have.
    std::function<void(QPrinter&)> stampantescelta;

    std::vector<DialogoChiesto> chiesti;
    // The dialogs of one kind asked so far.
    std::vector<DialogoChiesto> chiestidi(TipoDialogo tipo) const;

    std::optional<QColor> colore(QWidget* genitore, const QColor& iniziale) override;
    QString apri(QWidget* genitore, const RichiestaFile& richiesta) override;
    QString salva(QWidget* genitore, const RichiestaFile& richiesta) override;
    QString cartella(QWidget* genitore, const QString& titolo, const QString& iniziale) override;
    std::optional<QFont> carattere(QWidget* genitore, const QFont& iniziale) override;
    bool stampante(QWidget* genitore, QPrinter& stampante) override;

private:
    QString rispostafile_(const DialogoChiesto& chiesto);
};

} // namespace testsupport
