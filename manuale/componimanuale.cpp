// Lays the user manual out from its text files into the PDF, one page of the manual per page of
// the text, through the page surface the printouts use. F1 opens the manual at fixed page
// numbers, so a page whose text does not fit is an error, never a page pushed further on.
//
//   componimanuale <folder of the text files> <PDF to write>
//
// Every "*.txt" of the folder, in name order, is read as one text. Its markup, line by line:
//   @pagina N     a new page, which must be the page after the last one
//   # title       the page's title
//   ## title      a heading inside the page
//   - text        an item of a list, on one line
//   (blank)       the end of a paragraph
//   other lines   the text of a paragraph; *word* in bold
#include "common/ambiente.h"
#include "printing/misure.h"
#include "printing/superficie.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <cstdio>
#include <vector>

namespace {

struct PaginaManuale {
    int numero = 0;
    QString origine; // file:line of its "@pagina", for the errors
    QStringList righe;
};

void errore(const QString& testo) {
    std::fprintf(stderr, "componimanuale: %s\n", qPrintable(testo));
}

QString inlinea(const QString& testo) {
    QString html = testo.toHtmlEscaped();
    static const QRegularExpression grassetto(QStringLiteral("\\*([^*]+)\\*"));
    html.replace(grassetto, QStringLiteral("<b>\\1</b>"));
    return html;
}

// The page's text as the HTML the surface lays out.
QString html(const QStringList& righe) {
    QString uscita;
    QString paragrafo;
    bool voce = false;
    const auto chiudi = [&] {
        if (paragrafo.isEmpty()) return;
        // Margins in CSS pixels, 96 to the inch.
        if (voce)
            uscita +=
                QStringLiteral("<p style=\"margin-top:3px; margin-bottom:0px; margin-left:20px; "
                               "text-indent:-12px\">•&nbsp;&nbsp;%1</p>")
                    .arg(inlinea(paragrafo));
        else
            uscita += QStringLiteral("<p style=\"margin-top:6px; margin-bottom:0px\">%1</p>")
                          .arg(inlinea(paragrafo));
        paragrafo.clear();
        voce = false;
    };
    for (const QString& r : righe) {
        const QString riga = r.trimmed();
        if (riga.isEmpty()) {
            chiudi();
        } else if (riga.startsWith(QLatin1String("## "))) {
            chiudi();
            uscita += QStringLiteral("<p style=\"margin-top:10px; margin-bottom:0px; "
                                     "font-size:11.5pt\"><b>%1</b></p>")
                          .arg(inlinea(riga.mid(3)));
        } else if (riga.startsWith(QLatin1String("# "))) {
            chiudi();
            uscita +=
                QStringLiteral(
                    "<p style=\"margin-top:0px; margin-bottom:4px; font-size:16pt\"><b>%1</b></p>")
                    .arg(inlinea(riga.mid(2)));
        } else if (riga.startsWith(QLatin1String("- "))) {
            chiudi();
            voce = true;
            paragrafo = riga.mid(2);
        } else {
            // An item is one line: the text after it is a paragraph of its own.
            if (voce) chiudi();
            if (!paragrafo.isEmpty()) paragrafo += QLatin1Char(' ');
            paragrafo += riga;
        }
    }
    chiudi();
    return uscita;
}

bool leggipagine(const QString& cartella, std::vector<PaginaManuale>& pagine) {
    const QStringList file =
        QDir(cartella).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    if (file.isEmpty()) {
        errore(cartella + QStringLiteral(": nessun file di testo"));
        return false;
    }
    static const QRegularExpression marca(QStringLiteral("^@pagina\\s+(\\d+)\\s*$"));
    for (const QString& nome : file) {
        QFile f(QDir(cartella).filePath(nome));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            errore(f.fileName() + QStringLiteral(": ") + f.errorString());
            return false;
        }
        const QStringList righe = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        for (int i = 0; i < righe.size(); ++i) {
            const QString origine = QStringLiteral("%1:%2").arg(nome).arg(i + 1);
            const auto m = marca.match(righe[i].trimmed());
            if (m.hasMatch()) {
                const int numero = m.captured(1).toInt();
                const int atteso = pagine.empty() ? 1 : pagine.back().numero + 1;
                if (numero != atteso) {
                    errore(QStringLiteral("%1: pagina %2, attesa la pagina %3")
                               .arg(origine)
                               .arg(numero)
                               .arg(atteso));
                    return false;
                }
                pagine.push_back({numero, origine, {}});
            } else if (righe[i].trimmed().startsWith(QLatin1Char('@'))) {
                errore(origine + QStringLiteral(": marca sconosciuta: ") + righe[i].trimmed());
                return false;
            } else if (!pagine.empty()) {
                pagine.back().righe.append(righe[i]);
            } else if (!righe[i].trimmed().isEmpty()) {
                errore(origine + QStringLiteral(": testo prima della prima \"@pagina\""));
                return false;
            }
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Fonts need a GUI application, never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    preparacartellaruntime();
    QGuiApplication applicazione(argc, argv);
    const QStringList argomenti = QCoreApplication::arguments();
    if (argomenti.size() != 3) {
        errore(QStringLiteral("uso: componimanuale <cartella dei testi> <file pdf>"));
        return 2;
    }
    std::vector<PaginaManuale> pagine;
    if (!leggipagine(argomenti[1], pagine)) return 1;

    Superficie superficie;
    for (Margine m : {Margine::Sinistro, Margine::Destro})
        superficie.impostamargini(m, 2.0 * twipscentimetro);
    superficie.impostamargini(Margine::Alto, 1.5 * twipscentimetro);
    superficie.impostamargini(Margine::Basso, 1.8 * twipscentimetro);
    superficie.impostaanteprima(true);
    superficie.impostacarattere(QStringLiteral("Arial"), 10.0);
    superficie.iniziadocumento();
    const double larghezza = larghezzaa4();
    for (const PaginaManuale& p : pagine) {
        if (p.numero > 1) superficie.nuovapagina();
        superficie.impostacarattere(QStringLiteral("Arial"), 8.0);
        superficie.scrivitesto(
            QStringLiteral("Tarvo 9 Contabilità Professionisti - Manuale d'uso - pagina %1")
                .arg(p.numero));
        const double linea = superficie.posizioney() + 40.0;
        superficie.disegnalinea(QString::number(2.0 * twipscentimetro), QString::number(linea),
                                QString::number(larghezza - 2.0 * twipscentimetro),
                                QString::number(linea));
        superficie.impostaposizione(QString(), QString::number(linea + 120.0));
        superficie.impostacarattere(QStringLiteral("Arial"), 10.0);
        superficie.scrivirtf(html(p.righe));
        if (superficie.numeropagine() != p.numero) {
            errore(QStringLiteral("%1: il testo della pagina %2 non entra nella pagina")
                       .arg(p.origine)
                       .arg(p.numero));
            return 1;
        }
    }
    superficie.chiudidocumento();

    // Written beside and then moved, so that a failed run leaves no half-written manual.
    const QString destinazione = argomenti[2];
    const QString provvisorio = destinazione + QStringLiteral(".tmp");
    QFile::remove(provvisorio);
    if (!salvapdf(provvisorio, superficie)) {
        errore(provvisorio + QStringLiteral(": scrittura non riuscita"));
        return 1;
    }
    QFile::remove(destinazione);
    if (!QFile::rename(provvisorio, destinazione)) {
        errore(destinazione + QStringLiteral(": scrittura non riuscita"));
        QFile::remove(provvisorio);
        return 1;
    }
    return 0;
}
