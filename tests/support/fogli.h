// Where a composed document's texts stand on the paper, for the printouts that must keep clear
// of the edges a printer cannot reach and give each page of their layout a sheet of its own.
#pragma once

#include "printing/ANTEP.h"
#include "printing/caratteri.h"
#include "printing/pagine.h"
#include "support/modale.h"

#include <QPushButton>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace testsupport {

// The document the preview window shows when stampa previews a printout; the window closed.
inline Documento documentoinanteprima(const std::function<void()>& stampa) {
    Documento d;
    rispondimodale<ANTEP>(stampa, [&](ANTEP* a) {
        d = a->superficie().documento();
        a->command3->click();
    });
    return d;
}

// Every text that comes nearer than bordo (twips) to an edge of its sheet, as "foglio N: text":
// the line's whole height counts, and its width up to its last character that is not blank.
inline std::vector<std::string> testifuoribordo(const Documento& d, double bordo) {
    std::map<uint16_t, std::unique_ptr<MisureCarattere>> misure;
    std::vector<std::string> fuori;
    for (size_t p = 0; p < d.pagine.size(); ++p)
        for (const ElementoPagina& e : d.pagine[p].elementi) {
            const auto* t = std::get_if<TestoPagina>(&e);
            if (!t) continue;
            auto& m = misure[t->carattere];
            if (!m) m = std::make_unique<MisureCarattere>(d.caratteri.at(t->carattere));
            QString testo = t->testo;
            while (testo.endsWith(u' '))
                testo.chop(1);
            if (t->x < bordo || t->y < bordo ||
                t->x + m->larghezza(testo) > d.larghezzacarta - bordo ||
                t->y + m->interlinea > d.altezzacarta - bordo)
                fuori.push_back(
                    QStringLiteral("foglio %1: %2").arg(p + 1).arg(testo.trimmed()).toStdString());
        }
    return fuori;
}

// The texts of each sheet in the order they were placed, one a line.
inline std::vector<std::string> testifogli(const Documento& d) {
    std::vector<std::string> fogli;
    for (const Pagina& p : d.pagine) {
        QStringList testi;
        for (const ElementoPagina& e : p.elementi)
            if (const auto* t = std::get_if<TestoPagina>(&e)) testi << t->testo;
        fogli.push_back(testi.join(u'\n').toStdString());
    }
    return fogli;
}

// The lines of each page of a layout as testifogli gives a sheet: the empty ones place no text.
inline std::vector<std::string> righepiene(const std::vector<QStringList>& pagine) {
    std::vector<std::string> piene;
    for (const QStringList& p : pagine) {
        QStringList righe;
        for (const QString& riga : p)
            if (!riga.isEmpty()) righe << riga;
        piene.push_back(righe.join(u'\n').toStdString());
    }
    return piene;
}

} // namespace testsupport
