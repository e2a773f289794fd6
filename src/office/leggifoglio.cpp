/*
 * Turns a workbook file into a FoglioLetto and puts a FoglioLetto into a QTableWidget. The .xlsx
 * path opens the zip archive, follows the workbook to its first sheet, reads shared strings and
 * styles, and only then the page, whose cells point into both by index. The old .xls path takes
 * cells one by one from a callback and fills the same structure. leggifoglio tries the new format
 * first and goes on to the old one only when the first attempt left an empty reason, so an empty
 * refusal text means "not this format" and must stay distinct from a damaged file. Results are
 * built in a local FoglioLetto and handed over on success alone.
 */
#include "office/leggifoglio.h"

#include "common/campixls.h"
#include "common/lettore.h"
#include "common/zipdinamico.h"
#include "office/formato.h"
#include "office/formula.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLocale>
#include <QTableWidget>
#include <QXmlStreamReader>
#include <unistd.h>
#include <zip.h>

namespace {

// The reasons below say what of the file's content refuses it: the refusal names the file
// (rifiutofile), once, where the reading ends.

QString danneggiato(const QString& membro) {
    return QStringLiteral("%1 è danneggiato").arg(membro);
}

// A part of the workbook read as XML. No program writes a document type declaration into a
// workbook, and its entities would expand past any bound the part's own size sets: the part is
// refused at it, by every reading of a part.
class ParteXml : private QXmlStreamReader {
public:
    // The base is private, so a caller cannot reach a reading call that skips the check in
    // readNext. A new using line for a base method that advances the reader would open such a way
    // round it.
    explicit ParteXml(const QByteArray& xml) : QXmlStreamReader(xml) {}
    TokenType readNext() {
        const TokenType t = QXmlStreamReader::readNext();
        // raiseError also makes atEnd() true, so the usual reading loops stop by themselves and
        // find the reason through hasError(). The token returned for this call is still DTD.
        if (t == DTD)
            raiseError(QStringLiteral("dichiara un tipo di documento, che nessuna cartella di "
                                      "lavoro ha"));
        return t;
    }
    using QXmlStreamReader::atEnd;
    using QXmlStreamReader::attributes;
    using QXmlStreamReader::error;
    using QXmlStreamReader::errorString;
    using QXmlStreamReader::hasError;
    using QXmlStreamReader::isEndElement;
    using QXmlStreamReader::isStartElement;
    using QXmlStreamReader::name;
    using QXmlStreamReader::raiseError;
    using QXmlStreamReader::readElementText;
};

// Why the part nome, whose reading x stopped, is refused.
QString motivoxml(const ParteXml& x, const QString& nome) {
    // CustomError comes from raiseError, whose message was written for the user. The parser's own
    // errors are in the library's words, so for those the refusal says only that the part is
    // damaged.
    if (x.error() == QXmlStreamReader::CustomError)
        return danneggiato(nome) + QStringLiteral(": ") + x.errorString();
    return danneggiato(nome);
}

// One member of the zip archive, or nothing when the archive has none. A member that is there
// but cannot be read whole (its data damaged, its CRC wrong, the file cut short) sets rifiutato:
// taken as missing, its part of the sheet would open empty and be saved away. Both the size the
// archive declares and what actually inflates are held to massimomembro.
std::optional<QByteArray> membro(zip_t* archivio, const QString& nome, QString* rifiutato) {
    const QByteArray n = nome.toUtf8();
    // Both lambdas set the reason and return the empty optional, so a refusal differs from a
    // missing member only by the text in rifiutato. Callers have to look at that text, not just at
    // the result.
    auto troppo = [&] {
        *rifiutato = QStringLiteral("%1 decompresso supera %2 MB")
                         .arg(nome)
                         .arg(massimomembro / (1024 * 1024));
        return std::nullopt;
    };
    auto guasto = [&] {
        *rifiutato = danneggiato(nome);
        return std::nullopt;
    };
    zip_stat_t stato;
    zip_stat_init(&stato);
    if (zip_stat(archivio, n.constData(), 0, &stato) != 0) {
        // The one way out that leaves rifiutato untouched: the archive has no such member. Whether
        // that matters is for the caller to decide, since strings and styles may be absent but the
        // sheet may not.
        if (zip_error_code_zip(zip_get_error(archivio)) == ZIP_ER_NOENT) return std::nullopt;
        return guasto();
    }
    // Refuses by the declared size before inflating anything. The declaration may be absent or
    // false, so the loop below counts what really comes out as well.
    if ((stato.valid & ZIP_STAT_SIZE) && stato.size > static_cast<zip_uint64_t>(massimomembro))
        return troppo();
    zip_file_t* file = zip_fopen(archivio, n.constData(), 0);
    if (!file) return guasto();
    QByteArray dati;
    char blocco[65536];
    zip_int64_t letti = 0;
    bool oltre = false;
    while ((letti = zip_fread(file, blocco, sizeof blocco)) > 0) {
        // Checked before the append, so dati never grows past massimomembro; at most one 64 KB
        // block beyond it is inflated and dropped.
        if (dati.size() + letti > massimomembro) {
            oltre = true;
            break;
        }
        dati.append(blocco, static_cast<qsizetype>(letti));
    }
    // Closed before the outcome is judged, so that each way out below leaves no open member
    // behind. The close can report an error of its own, which counts as damage.
    const bool chiuso = zip_fclose(file) == 0;
    if (oltre) return troppo();
    // A negative count is a read error. A total that differs from the declared size is damage too,
    // even when the reads themselves reported nothing.
    if (letti < 0 || !chiuso ||
        ((stato.valid & ZIP_STAT_SIZE) && static_cast<zip_uint64_t>(dati.size()) != stato.size))
        return guasto();
    return dati;
}

QString attributo(const ParteXml& x, const char* nome) {
    return x.attributes().value(QLatin1String(nome)).toString();
}

// Keeps the last six hex digits and drops the alpha before them: "FFFF0000" gives FF0000, an
// opaque red. A text shorter than six characters gives an invalid colour.
QColor coloreargb(const QString& argb) {
    if (argb.size() < 6) return {};
    return QColor::fromRgb(argb.right(6).toUInt(nullptr, 16));
}

int stilebordo(const QString& nome) {
    if (nome == u"thin") return 1;
    if (nome == u"medium") return 2;
    if (nome == u"dashed") return 3;
    if (nome == u"dotted") return 4;
    if (nome == u"thick") return 5;
    if (nome == u"double") return 6;
    if (nome == u"hair") return 7;
    // A missing style or "none" is no border; a named style not listed above is drawn as a thin
    // one rather than lost.
    return nome.isEmpty() || nome == u"none" ? 0 : 1;
}

// Formats that a file refers to by number without spelling them out. leggistili asks here only
// when the file defines no format of its own under that id; an id not listed gives an empty
// format.
QString formatopredefinito(int id) {
    switch (id) {
    case 1:
        return QStringLiteral("0");
    case 2:
        return QStringLiteral("0.00");
    case 3:
        return QStringLiteral("#,##0");
    case 4:
        return QStringLiteral("#,##0.00");
    case 9:
        return QStringLiteral("0%");
    case 10:
        return QStringLiteral("0.00%");
    // The built-in date formats as an Italian workbook shows them.
    case 14:
        return QStringLiteral("dd/mm/yyyy");
    case 15:
        return QStringLiteral("d-mmm-yy");
    case 16:
        return QStringLiteral("d-mmm");
    case 17:
        return QStringLiteral("mmm-yy");
    case 18:
        return QStringLiteral("h:mm AM/PM");
    case 19:
        return QStringLiteral("h:mm:ss AM/PM");
    case 20:
        return QStringLiteral("hh:mm");
    case 21:
        return QStringLiteral("hh:mm:ss");
    case 22:
        return QStringLiteral("dd/mm/yyyy hh:mm");
    default:
        return {};
    }
}

// One entry of cellXfs. The numbers are positions in the vectors of Stili, taken from the file
// unchecked: leggipagina tests them against the vectors' sizes before using them.
struct Stile {
    QString formato;
    int carattere = 0, riempimento = 0, bordo = 0, allineamento = 0;
};
struct Carattere {
    QFont font;
    std::optional<QColor> colore;
};
// The vectors keep the file's order, because cells and styles refer to entries by position. An
// entry must be pushed even when nothing in it is understood, or the later ones would shift.
struct Stili {
    std::map<int, QString> formati;
    std::vector<Carattere> caratteri;
    // Nothing for a fill that gives no colour of its own, which keeps its place in the order all
    // the same.
    std::vector<std::optional<QColor>> riempimenti;
    std::vector<Bordi> bordi;
    std::vector<Stile> celle;
};

std::optional<Stili> leggistili(const QByteArray& xml, const QString& nome, QString* motivo) {
    Stili s;
    ParteXml x(xml);
    // The same element names occur in several parts of the styles, so an element counts only
    // inside its section. An xf outside cellXfs, for example, finds sezione at Niente and is
    // passed over; taking it would shift the indices of the cells' styles.
    enum { Niente, Caratteri, Riempimenti, Bordi_, Celle } sezione = Niente;
    int lato = -1;
    while (!x.atEnd()) {
        x.readNext();
        const auto n = x.name();
        if (x.isEndElement()) {
            if (n == u"fonts" || n == u"fills" || n == u"borders" || n == u"cellXfs")
                sezione = Niente;
            // The side ends here, so a color element that follows outside the four sides is not
            // given to the last one read.
            if (n == u"left" || n == u"right" || n == u"top" || n == u"bottom") lato = -1;
            continue;
        }
        if (!x.isStartElement()) continue;
        if (n == u"numFmt")
            s.formati[attributo(x, "numFmtId").toInt()] = attributo(x, "formatCode");
        else if (n == u"fonts")
            sezione = Caratteri;
        else if (n == u"fills")
            sezione = Riempimenti;
        else if (n == u"borders")
            sezione = Bordi_;
        else if (n == u"cellXfs")
            sezione = Celle;
        else if (sezione == Caratteri) {
            if (n == u"font") s.caratteri.push_back({});
            if (s.caratteri.empty()) continue;
            Carattere& c = s.caratteri.back();
            const QString val = attributo(x, "val");
            // The element alone switches the trait on: without a val attribute, val is empty and
            // so differs from "0" and "false". Underline differs, being switched off by "none".
            if (n == u"b") c.font.setBold(val != u"0" && val != u"false");
            if (n == u"i") c.font.setItalic(val != u"0" && val != u"false");
            if (n == u"u") c.font.setUnderline(val != u"none");
            if (n == u"strike") c.font.setStrikeOut(val != u"0" && val != u"false");
            if (n == u"sz") c.font.setPointSizeF(val.toDouble());
            if (n == u"name") c.font.setFamily(val);
            // Only a colour written as rgb is taken. One given in another way leaves colore empty,
            // and applica then leaves the cell's text colour alone.
            if (n == u"color" && !attributo(x, "rgb").isEmpty())
                c.colore = coloreargb(attributo(x, "rgb"));
        } else if (sezione == Riempimenti) {
            if (n == u"fill") s.riempimenti.push_back({});
            if (n == u"patternFill" && attributo(x, "patternType") != u"solid" &&
                !s.riempimenti.empty())
                s.riempimenti.back().reset();
            if (n == u"fgColor" && !s.riempimenti.empty() && !attributo(x, "rgb").isEmpty())
                s.riempimenti.back() = coloreargb(attributo(x, "rgb"));
        } else if (sezione == Bordi_) {
            if (n == u"border") s.bordi.push_back({});
            if (s.bordi.empty()) continue;
            const int l = n == u"left"     ? 0
                          : n == u"right"  ? 1
                          : n == u"top"    ? 2
                          : n == u"bottom" ? 3
                                           : -1;
            if (l >= 0) {
                lato = l;
                s.bordi.back().stile[l] = stilebordo(attributo(x, "style"));
            }
            // The colour is a child of the side's element, so lato remembers which side is open. A
            // colour without rgb comes out as 0, black.
            if (n == u"color" && lato >= 0)
                s.bordi.back().colore[lato] = coloreargb(attributo(x, "rgb")).rgb() & 0xFFFFFF;
        } else if (sezione == Celle) {
            if (n == u"xf") {
                Stile st;
                // Relies on the numFmt elements standing before cellXfs in the file: the format is
                // resolved here, while reading, and the file's own definition wins over the
                // built-in one.
                const int id = attributo(x, "numFmtId").toInt();
                // In the sheet's own form once, not once a cell.
                st.formato =
                    formatodaxlsx(s.formati.count(id) ? s.formati[id] : formatopredefinito(id));
                st.carattere = attributo(x, "fontId").toInt();
                st.riempimento = attributo(x, "fillId").toInt();
                st.bordo = attributo(x, "borderId").toInt();
                s.celle.push_back(st);
            }
            if (n == u"alignment" && !s.celle.empty()) {
                const QString h = attributo(x, "horizontal");
                // The codes go into the cell's alignment role as they are, and applica draws both
                // 3 and 7 centred. Other alignments give 0, which leaves the cell's default.
                s.celle.back().allineamento = h == u"left"               ? 2
                                              : h == u"center"           ? 3
                                              : h == u"right"            ? 4
                                              : h == u"centerContinuous" ? 7
                                                                         : 0;
            }
        }
    }
    if (x.hasError()) {
        *motivo = motivoxml(x, nome);
        return std::nullopt;
    }
    return s;
}

// Nothing when the XML is broken: a text cut at its first bad byte is no text of the file's.
std::optional<QStringList> leggistringhe(const QByteArray& xml, const QString& nome,
                                         QString* motivo) {
    QStringList stringhe;
    ParteXml x(xml);
    QString corrente;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"si") corrente.clear();
        // A text with mixed formatting is split into several t elements within one si, and the
        // pieces are joined: "Tot" and "ale" give "Totale".
        if (x.isStartElement() && x.name() == u"t") corrente += x.readElementText();
        // Pushed even when empty, since cells refer to the strings by position.
        if (x.isEndElement() && x.name() == u"si") stringhe << corrente;
    }
    if (x.hasError()) {
        *motivo = motivoxml(x, nome);
        return std::nullopt;
    }
    return stringhe;
}

// "&CTesto" and the like: the text without the page codes.
QString testopagina(const QString& codici) {
    // An "&" takes the one character after it away, as in "&CTesto", which gives "Testo". A
    // doubled "&&" stands for the sign itself, so "A&&B" gives "A&B". A lone "&" at the end is
    // dropped.
    QString t;
    for (qsizetype i = 0; i < codici.size(); ++i) {
        if (codici[i] != u'&') {
            t += codici[i];
            continue;
        }
        if (i + 1 < codici.size() && codici[i + 1] == u'&') t += u'&';
        ++i;
    }
    return t;
}

QString nomecella(const CellaLetta& c) {
    return letterecolonna(c.colonna) + QString::number(c.riga);
}

// Splits a reference such as "AB12" into column 28 and row 12, both from 1. A reference with "$",
// without letters or without a number fails. The outputs may be overwritten even when it returns
// false, so they are not to be used then.
bool posizione(const QString& ref, int* riga, int* colonna) {
    qsizetype i = 0;
    while (i < ref.size() && ref[i].isLetter())
        ++i;
    *colonna = numerocolonna(ref.left(i));
    bool ok = false;
    *riga = ref.mid(i).toInt(&ok);
    return ok && *riga > 0 && *colonna > 0;
}

// Where the rest of the sheet's cells and merges reach, from the row and column the reader
// stands at: a refusal names the sheet's whole extent, not where the limit was passed. Nothing
// is kept.
void estensione(ParteXml& x, int riga, int colonna, qint64* righe, qint64* colonne) {
    // Runs the reader on to its end, so the caller can do nothing afterwards but refuse. riga and
    // colonna are copies, and the maxima only grow.
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement()) continue;
        const auto n = x.name();
        if (n == u"row") {
            colonna = 0;
            riga = attributo(x, "r").isEmpty() ? riga + 1 : attributo(x, "r").toInt();
        } else if (n == u"c") {
            const QString ref = attributo(x, "r");
            if (ref.isEmpty())
                ++colonna;
            else if (!posizione(ref, &riga, &colonna))
                continue;
        } else if (n == u"mergeCell") {
            const QStringList estremi = attributo(x, "ref").split(u':');
            int r = 0, c = 0;
            // The second corner is enough here, since the extent serves only the wording of a
            // refusal already decided.
            if (estremi.size() == 2 && posizione(estremi[1], &r, &c)) {
                *righe = std::max<qint64>(*righe, r);
                *colonne = std::max<qint64>(*colonne, c);
            }
            continue;
        } else {
            continue;
        }
        *righe = std::max<qint64>(*righe, riga);
        *colonne = std::max<qint64>(*colonne, colonna);
    }
}

bool leggipagina(const QByteArray& xml, const QString& nome, const QStringList& stringhe,
                 const Stili& stili, FoglioLetto* f, QString* rifiutato) {
    // Kept in 64 bits, apart from riga and colonna, as the furthest place reached so far by cells
    // and merges; oltre judges these and not the current cell.
    qint64 ultimariga = 0, ultimacolonna = 0;
    // One slot more than the 16384 columns, so that the column number is the index and slot 0
    // stays unused.
    std::vector<double> larghezze(16385, -1); // by column, from 1; -1 not given
    int elementicolonna = 0;
    ParteXml x(xml);
    CellaLetta cella;
    QString tipo, valore, formula;
    qint64 comevalori = 0; // formula cells kept as the values the file holds
    bool incella = false;
    int riga = 0, colonna = 0;
    // A cell or a merge past the sheet's bounds: the refusal names the sheet's extent.
    const auto oltre = [&] {
        // An empty text from motivooltre means the extent is within bounds. Otherwise the rest of
        // the page is read only to measure it, and the caller must return false at once.
        if (motivooltre(ultimariga, ultimacolonna).isEmpty()) return false;
        estensione(x, riga, colonna, &ultimariga, &ultimacolonna);
        *rifiutato = motivooltre(ultimariga, ultimacolonna);
        return true;
    };
    while (!x.atEnd()) {
        x.readNext();
        const auto n = x.name();
        if (x.isStartElement()) {
            if (n == u"col") {
                // A sheet has a width for each of its columns at most: more is no workbook's.
                if (++elementicolonna > 16384) continue;
                // Clamped at both ends so that the loop stays inside larghezze whatever the file
                // says. When min ends up above max, the element sets nothing.
                const int min = std::max(1, attributo(x, "min").toInt());
                const int max = std::min(16384, attributo(x, "max").toInt());
                const double w = attributo(x, "width").toDouble();
                // Turns the file's width into the count of digits that applica multiplies by a
                // digit's pixels. A width of 12 gives (84 - 5) / 7, about 11.29.
                const double caratteri = w >= 1 ? (w * 7 - 5) / 7 : w * 12 / 7;
                for (int c = min; c <= max; ++c)
                    larghezze[static_cast<size_t>(c)] = caratteri;
            } else if (n == u"row") {
                colonna = 0;
                // Only a height marked as custom is kept. applica gives the other rows the table's
                // default height.
                if (attributo(x, "customHeight") == u"1" || attributo(x, "customHeight") == u"true")
                    f->altezze[attributo(x, "r").toInt()] = attributo(x, "ht").toDouble();
            } else if (n == u"c") {
                incella = true;
                // Starts from a blank cell: the previous one was moved into f->celle, and its
                // format or colours must not carry over.
                cella = {};
                const QXmlStreamAttributes a = x.attributes();
                tipo = a.value(QLatin1String("t")).toString();
                valore.clear();
                formula.clear();

                const QString ref = a.value(QLatin1String("r")).toString();
                // Returns false with no reason set; leggixlsx then supplies the general one, that
                // the page is damaged.
                if (!ref.isEmpty() && !posizione(ref, &riga, &colonna)) return false;
                // A cell without a reference follows the one before it: after B3 comes C3. The row
                // start sets colonna to 0, so the first such cell of a row falls in column A.
                if (ref.isEmpty()) ++colonna;
                ultimariga = std::max<qint64>(ultimariga, riga);
                ultimacolonna = std::max<qint64>(ultimacolonna, colonna);
                if (oltre()) return false;
                // Tested before the cell is added, so the list holds at most massimecelle cells
                // and memory stays bounded whatever the page contains.
                if (static_cast<qsizetype>(f->celle.size()) >= massimecelle) {
                    *rifiutato = motivotroppecelle();
                    return false;
                }
                cella.riga = riga;
                cella.colonna = colonna;
                const int s = a.value(QLatin1String("s")).toInt();
                // Style 0 and an index past the list both leave the cell plain; a bad style is no
                // reason to refuse the file, unlike a bad shared string. Font and border 0 are
                // likewise left at the defaults, as are fills 0 and 1.
                if (s > 0 && s < static_cast<int>(stili.celle.size())) {
                    const Stile& st = stili.celle[static_cast<size_t>(s)];
                    cella.formato = st.formato;
                    if (st.carattere > 0 &&
                        st.carattere < static_cast<int>(stili.caratteri.size())) {
                        cella.carattere = stili.caratteri[static_cast<size_t>(st.carattere)].font;
                        cella.colore = stili.caratteri[static_cast<size_t>(st.carattere)].colore;
                    }
                    if (st.riempimento > 1 &&
                        st.riempimento < static_cast<int>(stili.riempimenti.size()))
                        cella.sfondo = stili.riempimenti[static_cast<size_t>(st.riempimento)];
                    if (st.bordo > 0 && st.bordo < static_cast<int>(stili.bordi.size()))
                        cella.bordi = stili.bordi[static_cast<size_t>(st.bordo)];
                    cella.allineamento = st.allineamento;
                }
            } else if (n == u"f" && incella) {
                formula = x.readElementText();
            } else if (n == u"v" && incella) {
                valore = x.readElementText();
            } else if (n == u"t" && incella) {
                // Added rather than assigned, because a text written inside the cell may come in
                // several pieces, as shared strings do.
                valore += x.readElementText();
            } else if (n == u"mergeCell") {
                const QStringList estremi = attributo(x, "ref").split(u':');
                Intervallo u;
                // A merge that does not name two valid corners is passed over, and its cells
                // simply stay apart.
                if (estremi.size() != 2 || !posizione(estremi[0], &u.riga1, &u.colonna1) ||
                    !posizione(estremi[1], &u.riga2, &u.colonna2))
                    continue;
                // The corners are put in order, smaller first, because applica computes the span
                // as the difference plus one. "C5:A2" becomes rows 2 to 5, columns 1 to 3.
                if (u.riga2 < u.riga1) std::swap(u.riga1, u.riga2);
                if (u.colonna2 < u.colonna1) std::swap(u.colonna1, u.colonna2);
                ultimariga = std::max<qint64>(ultimariga, u.riga2);
                ultimacolonna = std::max<qint64>(ultimacolonna, u.colonna2);
                if (oltre()) return false;
                f->unioni.push_back(u);
            } else if (n == u"printOptions") {
                const QString g = attributo(x, "gridLines");
                f->stampa.griglia = g == u"1" || g == u"true";
            } else if (n == u"pageSetup") {
                f->stampa.orizzontale = attributo(x, "orientation") == u"landscape";
            } else if (n == u"oddHeader") {
                f->stampa.intestazione = testopagina(x.readElementText());
            } else if (n == u"oddFooter") {
                f->stampa.piedipagina = testopagina(x.readElementText());
            } else if (n == u"sheetData") {
                colonna = 0;
            }
            // Looks at the row element a second time, after the chain above has reset the column.
            // A row without a number follows the previous one: after row 5 comes 6. ok starts true
            // only in that case; otherwise toInt decides it.
            if (n == u"row") {
                const QString numero = attributo(x, "r");
                bool ok = numero.isEmpty();
                riga = ok ? riga + 1 : numero.toInt(&ok);
                // Its cells would stand nowhere in the sheet.
                if (!ok || riga < 1) {
                    *rifiutato = danneggiato(nome) +
                                 QStringLiteral(": una sua riga è numerata %1").arg(numero);
                    return false;
                }
            }
        } else if (x.isEndElement() && n == u"c") {
            incella = false;

            // A formula the sheet does not compute keeps the value the file holds for it.
            const QString italiana =
                formula.isEmpty() ? QString() : QStringLiteral("=") + formulaitaliana(formula);
            // The formula comes before the stored value, so a computed cell drops the file's
            // result and the sheet works it out again. "SUM(A1:A3)" is kept as "=SOMMA(A1:A3)".
            if (!italiana.isEmpty() && formulacalcolata(italiana)) {
                cella.valore = italiana;
                cella.formula = true;
            } else if (tipo == u"s" && !valore.isEmpty()) {
                // An index that is no number, or past the texts, would show another cell's
                // text or none.
                bool ok = false;
                const qsizetype i = valore.trimmed().toLongLong(&ok);
                if (!ok || i < 0 || i >= stringhe.size()) {
                    *rifiutato = danneggiato(nome) +
                                 QStringLiteral(": la cella %1 rimanda al testo condiviso \"%2\", "
                                                "che il file non ha")
                                     .arg(nomecella(cella), valore.left(20));
                    return false;
                }
                cella.valore = stringhe[i];
            } else if (tipo == u"inlineStr" || tipo == u"str" || tipo == u"e") {
                // Error cells are taken here too, so their text stays as the file writes it and
                // does not pass through the number parsing below.
                cella.valore = valore;
            } else if (tipo == u"b") {
                // A logical value becomes a number, 1 or 0, and so can take part in sums.
                cella.valore = valore == u"1" ? 1.0 : 0.0;
            } else if (!valore.isEmpty()) {
                bool ok = false;
                const double d = valore.toDouble(&ok);
                // A value that does not parse as a number is shown as text instead of being
                // dropped.
                cella.valore = ok ? QVariant(d) : QVariant(valore);
            }
            // Holds for formulas as well, since those are stored as text too. It runs after the
            // value is chosen, so it measures what would really enter the sheet.
            if (cella.valore.typeId() == QMetaType::QString &&
                cella.valore.toString().size() > massimotestocella) {
                *rifiutato = QStringLiteral("la cella %1 di %2 ha un testo di %3 caratteri, oltre "
                                            "i 32.767 di una cella")
                                 .arg(nomecella(cella), nome,
                                      QLocale(QLocale::Italian, QLocale::Italy)
                                          .toString(cella.valore.toString().size()));
                return false;
            }
            // The file had a formula here but the cell kept only its value. The count decides
            // whether the notice is given, once for the whole sheet.
            if (!italiana.isEmpty() && !cella.formula) ++comevalori;
            f->celle.push_back(std::move(cella));
        }
    }
    if (comevalori)
        f->avviso = QStringLiteral("Le celle con formula che il foglio non calcola sono rimaste "
                                   "con il valore del file, senza la formula.");
    // A width of 0 is a given one and is kept; only -1 means that the file said nothing.
    for (size_t c = 1; c < larghezze.size(); ++c)
        if (larghezze[c] >= 0) f->larghezze[static_cast<int>(c)] = larghezze[c];
    // A page broken halfway has already filled f with cells. Returning false makes leggixlsx drop
    // them, so half a sheet is never shown as a whole one.
    if (x.hasError()) *rifiutato = motivoxml(x, nome);
    return !x.hasError();
}

} // namespace

// Replaces what the table shows with this sheet. The grid grows if needed but does not shrink, so
// rows and columns beyond the sheet remain, emptied and at default size.
void FoglioLetto::applica(QTableWidget& foglio) const {
    foglio.clearContents();
    // clearContents removes the items but leaves merged areas, which would cover cells of the new
    // sheet.
    foglio.clearSpans();
    const double cifra =
        std::max(1.0, QFontMetricsF(foglio.font()).horizontalAdvance(QLatin1Char('0')));
    const int normale = foglio.verticalHeader()->defaultSectionSize();
    const int larghezza = foglio.horizontalHeader()->defaultSectionSize();
    // A header that repaints finds each section's place anew for every size set, which grows
    // with the square of the rows: the sizes are set with the headers still, then shown once.
    QHeaderView* const testate[] = {foglio.horizontalHeader(), foglio.verticalHeader()};
    bool aggiornate[2];
    for (int i = 0; i < 2; ++i) {
        // The earlier state is remembered and put back at the end, so a caller that had switched
        // updates off finds them still off.
        aggiornate[i] = testate[i]->updatesEnabled();
        testate[i]->setUpdatesEnabled(false);
    }
    // Sizes left from the previous sheet are undone first, since larghezze and altezze hold only
    // what the file gives explicitly. The comparison spares a call for sections already at their
    // default.
    for (int c = 0; c < foglio.columnCount(); ++c)
        if (foglio.columnWidth(c) != larghezza) foglio.setColumnWidth(c, larghezza);
    for (int r = 0; r < foglio.rowCount(); ++r)
        if (foglio.rowHeight(r) != normale) foglio.setRowHeight(r, normale);
    // The grid takes its size once rather than a row at a time.
    int righe = 0, colonne = 0;
    for (const CellaLetta& c : celle) {
        righe = std::max(righe, c.riga);
        colonne = std::max(colonne, c.colonna);
    }
    for (const Intervallo& u : unioni) {
        righe = std::max(righe, u.riga2);
        colonne = std::max(colonne, u.colonna2);
    }
    // Has to come before setItem and setSpan, because an item set outside the grid is not placed.
    // Merges count too, as they may reach past the last cell that holds something.
    if (foglio.rowCount() < righe) foglio.setRowCount(righe);
    if (foglio.columnCount() < colonne) foglio.setColumnCount(colonne);
    for (const CellaLetta& c : celle) {
        if (c.riga < 1 || c.colonna < 1) continue;
        // Made whole before it enters the sheet, which then hears of it once.
        auto* cella = new CellaFoglio;
        cella->setData(Qt::EditRole, c.valore);
        // A plain text such as "=A1" looks just like a formula once it is in the cell. The mark in
        // ruolotesto records that the file held it as text.
        if (!c.formula && c.valore.typeId() == QMetaType::QString && eformula(c.valore.toString()))
            cella->setData(ruolotesto, true);
        if (!c.formato.isEmpty()) cella->setData(ruoloformato, c.formato);
        if (c.carattere) cella->setFont(*c.carattere);
        // Black is left unset, so such a cell follows the table's own text colour.
        if (c.colore && *c.colore != Qt::black) cella->setForeground(*c.colore);
        if (c.sfondo) cella->setBackground(*c.sfondo);
        if (c.allineamento) {
            // The code is stored beside the visible alignment because the view cannot tell 3 from
            // 7: both are centred.
            cella->setData(ruoloallineamento, c.allineamento);
            const Qt::Alignment a = c.allineamento == 2   ? Qt::AlignLeft
                                    : c.allineamento == 4 ? Qt::AlignRight
                                                          : Qt::AlignHCenter;
            cella->setTextAlignment(a | Qt::AlignVCenter);
        }
        if (!c.bordi.vuoti()) cella->setData(ruolobordi, c.bordi.inlista());
        // The table takes ownership of the item. Places count from 1 in the file and from 0 in the
        // widget.
        foglio.setItem(c.riga - 1, c.colonna - 1, cella);
    }
    // A merge of a single cell is no span and is skipped. A1:B2 becomes setSpan(0, 0, 2, 2).
    for (const Intervallo& u : unioni)
        if (u.riga2 > u.riga1 || u.colonna2 > u.colonna1)
            foglio.setSpan(u.riga1 - 1, u.colonna1 - 1, u.riga2 - u.riga1 + 1,
                           u.colonna2 - u.colonna1 + 1);
    for (const auto& [c, w] : larghezze) {
        // A width may be given for columns up to 16384 while the grid ends at the last one in use;
        // the grid is not widened for a width alone.
        if (c > foglio.columnCount()) continue;
        foglio.setColumnWidth(c - 1, static_cast<int>(std::lround(w * cifra)));
    }
    for (const auto& [r, h] : altezze) {
        if (r < 1 || r > foglio.rowCount()) continue;
        // A file height of 15 is taken as the table's default row, and others scale with it: with
        // a default of 24 pixels, a height of 30 gives 48.
        foglio.setRowHeight(r - 1, static_cast<int>(std::lround(h * normale / 15.0)));
    }
    for (int i = 0; i < 2; ++i)
        testate[i]->setUpdatesEnabled(aggiornate[i]);
}

bool leggixlsx(const QString& percorso, FoglioLetto* risultato, QString* rifiutato) {
    QString aperto;
    const int descrittore = apriordinario(percorso, &aperto);
    int codice = 0;
    // On success the archive owns the descriptor; on failure it is still ours.
    zip_t* archivio = descrittore < 0 ? nullptr : zip_fdopen(descrittore, ZIP_RDONLY, &codice);
    if (!archivio) {
        if (descrittore >= 0) ::close(descrittore);
        // Passes on what apriordinario reported. leggifoglio tries the old format only if this
        // text is empty.
        if (rifiutato) *rifiutato = aperto;
        return false;
    }
    FoglioLetto f;
    f.stampa.griglia = false; // a workbook prints no grid unless it says so
    QString motivo;
    bool riuscito = false;
    // Runs once; it exists so that each break leads to the same ending, where the archive is
    // released and the refusal worded.
    do {
        const QString nomecartella = QStringLiteral("xl/workbook.xml");
        const auto cartella = membro(archivio, nomecartella, &motivo);
        // Without a workbook part the archive is not of this kind: motivo stays empty and
        // leggifoglio may go on. If the part is there but unreadable, membro has set the reason.
        if (!cartella) break;
        QString id;
        bool dal1904 = false; // the book counts its days from 1904
        ParteXml x(*cartella);
        // Stops at the first sheet that has an id, so only that one is opened. The 1904 setting is
        // picked up on the way, as workbookPr stands before the sheets.
        while (!x.atEnd() && id.isEmpty()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"workbookPr") {
                const QString sistema = attributo(x, "date1904");
                dal1904 = sistema == u"1" || sistema == u"true";
            }
            if (x.isStartElement() && x.name() == u"sheet") {
                f.nome = attributo(x, "name");
                // Compared by local name because the attribute carries a namespace prefix, usually
                // "r:id", and the prefix is the file's choice. sheetId has another local name and
                // does not match.
                for (const auto& a : x.attributes())
                    if (a.name() == u"id") id = a.value().toString();
            }
        }
        if (x.hasError()) {
            motivo = motivoxml(x, nomecartella);
            break;
        }
        // The usual place, used when the relationships are absent or do not mention the sheet.
        // indicata remembers which case it was, for the wording of the refusal.
        QString pagina = QStringLiteral("xl/worksheets/sheet1.xml");
        const QString nomerelazioni = QStringLiteral("xl/_rels/workbook.xml.rels");
        bool indicata = false;
        if (const auto rel = membro(archivio, nomerelazioni, &motivo)) {
            ParteXml r(*rel);
            while (!r.atEnd()) {
                r.readNext();
                if (r.isStartElement() && r.name() == u"Relationship" && attributo(r, "Id") == id) {
                    const QString bersaglio = attributo(r, "Target");
                    // A target is relative to xl/ unless it starts with a slash:
                    // "worksheets/sheet2.xml" and "/xl/worksheets/sheet2.xml" both give
                    // "xl/worksheets/sheet2.xml". cleanPath resolves inner ".." steps, which
                    // leaves an escaping path recognisable by its start.
                    pagina = QDir::cleanPath(bersaglio.startsWith(u'/')
                                                 ? bersaglio.mid(1)
                                                 : QStringLiteral("xl/") + bersaglio);
                    indicata = true;
                }
            }
            if (r.hasError()) motivo = motivoxml(r, nomerelazioni);
        }
        // Covers both a relationships part that could not be read and one with broken XML. A part
        // that is merely absent leaves motivo empty and the default place stands.
        if (!motivo.isEmpty()) break;
        // A sheet's place is a member of the archive, never a path out of it.
        if (pagina == u".." || pagina.startsWith(QStringLiteral("../")) ||
            pagina.startsWith(u'/')) {
            motivo = QStringLiteral("%1 indica il foglio fuori dal file, in %2")
                         .arg(nomerelazioni, pagina);
            break;
        }
        const auto dati = membro(archivio, pagina, &motivo);
        if (!dati) {
            // By now the file is known to be a workbook, so a missing sheet needs a reason of its
            // own; left empty, it would send leggifoglio on to the old format.
            if (motivo.isEmpty())
                motivo = indicata ? QStringLiteral("il foglio %1, indicato da %2, non è nel file")
                                        .arg(pagina, nomerelazioni)
                                  : QStringLiteral("il foglio %1 non è nel file").arg(pagina);
            break;
        }
        const QString nomestringhe = QStringLiteral("xl/sharedStrings.xml");
        const QString nomestili = QStringLiteral("xl/styles.xml");
        // Strings and styles are optional, so an empty result alone is no failure. motivo is
        // tested right after each call to tell a missing part from a damaged one.
        const auto stringhe = membro(archivio, nomestringhe, &motivo);
        if (!motivo.isEmpty()) break;
        const auto stili = membro(archivio, nomestili, &motivo);
        if (!motivo.isEmpty()) break;
        // Without the part the list is empty, and a cell that then points to a shared string is
        // refused by leggipagina.
        const auto testi =
            stringhe ? leggistringhe(*stringhe, nomestringhe, &motivo) : QStringList();
        if (!testi) break;
        const auto formati = stili ? leggistili(*stili, nomestili, &motivo) : Stili{};
        if (!formati) break;
        riuscito = leggipagina(*dati, pagina, *testi, *formati, &f, &motivo);
        // The sheet counts its days from 1900, as it saves them: a date of a book that counts
        // from 1904 is 1,462 days further on, a time alone the same time.
        if (dal1904)
            for (CellaLetta& c : f.celle) {
                // Formulas are left out, as they hold text to be computed from cells already
                // shifted. For the rest the cell's format alone tells a date from a plain number:
                // 100.5 becomes 1562.5 under a date format and stays 100.5 otherwise.
                if (c.formula || c.valore.typeId() != QMetaType::Double) continue;
                if (const Forma forma = formanumero(c.formato);
                    forma == Forma::Data || forma == Forma::DataOra)
                    c.valore = c.valore.toDouble() + 1462;
            }
        // Gives a reason to the failures that set none. It must not stay empty here, or a damaged
        // page would be taken for a file of another format.
        if (!riuscito && motivo.isEmpty()) motivo = danneggiato(pagina);
    } while (false);
    // Releases the archive and its descriptor without writing anything back.
    zip_discard(archivio);
    if (riuscito) *risultato = std::move(f);
    // Empty after a success and also when the file is not of this kind, so the return value is
    // what tells the two apart.
    if (rifiutato) *rifiutato = motivo.isEmpty() ? QString() : rifiutofile(percorso, motivo);
    return riuscito;
}

namespace {

// The sheet of an old workbook, and how its reading ended.
LetturaXls::Esito leggivecchio(const QString& percorso, FoglioLetto* risultato,
                               QString* rifiutato) {
    FoglioLetto f;
    // Asks for sheet 0, the first. The callback sets only place and value, so cells of an old
    // workbook arrive without fonts, colours, borders or formats.
    const LetturaXls l = leggifoglioxls(
        percorso, 0, [&f](const LetturaXls& testa, int riga, int colonna, QVariant v) {
            // Room is reserved once, at the first cell, when the count in testa is at hand.
            if (f.celle.empty()) f.celle.reserve(static_cast<size_t>(testa.celle));
            CellaLetta& cella = f.celle.emplace_back();
            cella.riga = riga;
            cella.colonna = colonna;
            cella.valore = std::move(v);
        });
    if (l.esito != LetturaXls::Letto) {
        if (rifiutato) *rifiutato = l.rifiuto(percorso);
        // The outcome is returned whole rather than as a bool, because leggifoglio treats NonXls
        // differently from the other failures.
        return l.esito;
    }
    f.nome = l.nome;
    f.avviso = l.avviso;
    *risultato = std::move(f);
    if (rifiutato) rifiutato->clear();
    return l.esito;
}

} // namespace

bool leggixls(const QString& percorso, FoglioLetto* risultato, QString* rifiutato) {
    return leggivecchio(percorso, risultato, rifiutato) == LetturaXls::Letto;
}

bool leggifoglio(const QString& percorso, FoglioLetto* foglio, QString* rifiutato) {
    QString motivo;
    // On success rifiutato is left as it was, unlike in leggixlsx and leggixls, which clear it;
    // callers should go by the return value.
    if (leggixlsx(percorso, foglio, &motivo)) return true;
    // A file refused as a workbook of the new kind is no old one either.
    if (motivo.isEmpty()) {
        const LetturaXls::Esito esito = leggivecchio(percorso, foglio, &motivo);
        if (esito == LetturaXls::Letto) return true;
        // Neither reader knew the file: without libzip it may well be a workbook of the new kind.
        if (esito == LetturaXls::NonXls && !libzipdisponibile())
            motivo = rifiutofile(percorso,
                                 senzalibzip(QStringLiteral("legge le cartelle di lavoro .xlsx")));
    }
    if (rifiutato) *rifiutato = motivo;
    return false;
}
