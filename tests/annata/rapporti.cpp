/*
 * Composes the printouts of 2026 as lines of text and dumps archives record by record, so that the
 * state of a data folder becomes plain strings. rapporti() stores printouts by name with their
 * pages joined, fogli() keeps the pages apart and pairs them with an orientation where one is set,
 * and istantanea() walks the archive catalogue and then adds rapporti(). They read shared state
 * such as cartelladati, codiceazienda and letturaparam, which must be in place before a call.
 * Where a failed read is tested it is reported through guasto() and the composition goes on.
 * fogli() also replaces the shared print settings while it works and puts the earlier ones back.
 */
#include "rapporti.h"

#include "assets/stampebeni.h"
#include "azioni.h"
#include "bank/movimentibanca.h"
#include "cashbook/elenchi.h"
#include "cashbook/stampe.h"
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/errori.h"
#include "common/parametristampa.h"
#include "common/rec_catalogo.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "company/installazione.h"
#include "duedates/scadenzario.h"
#include "duedates/stampascadenze.h"
#include "engine/vmx.h"
#include "printing/rapporto.h"
#include "reports/costiricavi.h"
#include "reports/riepilogore.h"
#include "tables/stampapc.h"
#include "tastiera.h"
#include "vatregisters/registri.h"
#include "vatsettlement/liquidazione.h"
#include "vatsettlement/stampaliquidazione.h"

#include <functional>
#include <optional>

namespace annata {

namespace {

// Lines a page for rapporti(), passed explicitly to its composers; fogli() lays out by righepagina
// instead.
constexpr int righe = 60;
// The bounds of the year in the yyyymmdd form that the range arguments take; the headings below
// carry the same days written as dd/mm/yyyy.
const QString dal = QStringLiteral("20260101");
const QString al = QStringLiteral("20261231");

// Closes every page, the last one included, with a marker line, so a line that slips to another
// page changes the result even when the text is the same. Two pages of 60 lines give 122 lines; no
// pages give an empty list.
QStringList unite(const std::vector<QStringList>& pagine) {
    QStringList tutte;
    for (const QStringList& p : pagine)
        tutte << p << QStringLiteral("--- pagina ---");
    return tutte;
}

// Visits the variant and picks the conversion by the type it holds. The branches are chosen at
// compile time, since a conversion written for one type would not compile for the others.
QString campo(const vmx::Field& f) {
    return std::visit(
        [](const auto& v) -> QString {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return QString::fromStdString(v);
            } else if constexpr (std::is_same_v<T, double>) {
                // Fixed notation with six decimals: 0.1 + 0.2 and 0.3 both become 0.300000, so
                // noise in the last bits is no difference, and a large amount is not turned into
                // an exponent.
                return QString::number(v, 'f', 6);
            } else if constexpr (std::is_arithmetic_v<T>) {
                return QString::number(v);
            } else {
                // What remains is a sequence, of texts or of numbers: 1, 0, 2 becomes [1,0,2] and
                // an empty one becomes [], so the field still takes its place in the line.
                QStringList parti;
                for (const auto& x : v) {
                    if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::string>)
                        parti << QString::fromStdString(x);
                    else
                        parti << QString::number(x);
                }
                return QLatin1Char('[') + parti.join(QLatin1Char(',')) + QLatin1Char(']');
            }
        },
        f);
}

// Gives one line a record, its parts divided by a bar. An archive that does not open gives the
// single line "mancante", which tells it from one that opens but holds no record and gives no
// lines.
QStringList righearchivio(const QString& nome) {
    QStringList linee;
    int32_t handle = 0;
    if (apriarchivio(nome, handle, passwordarchivio) != 0) return {QStringLiteral("mancante")};
    // ModeNext moves on from the current position, so the position is set ahead of the first
    // record before the loop; the loop ends at the first nonzero status.
    VmxBOF(handle, 0);
    std::string chiave, primaria;
    vmx::Record r;
    while (VmxGet(handle, 0, vmx::ModeNext, std::string(), chiave, primaria, r) == 0) {
        // The primary key comes back apart from the fields, so it is put first: two records with
        // equal fields still give different lines.
        QStringList campi{QString::fromStdString(primaria)};
        for (const vmx::Field& f : r)
            campi << campo(f);
        linee << campi.join(QLatin1Char('|'));
    }
    VmxClose(handle);
    return linee;
}

} // namespace

// The result holds 43 entries: three registers for each of the twelve months, then seven entries
// for the whole run. The names are the keys by which two states are matched, so they must not
// depend on the data.
std::map<QString, QStringList> rapporti() {
    std::map<QString, QStringList> r;
    for (int mese = 1; mese <= 12; ++mese) {
        // k = 0 is the sales register, 1 the same with sezionale set, 2 the purchase register. The
        // same k picks the name from nomi, whose order must follow these cases.
        for (int k = 0; k < 3; ++k) {
            OpzioniRegistro o;
            o.mese = mese;
            o.sezionale = k == 1;
            const RegistroComposto c =
                k < 2 ? componiregistrovendite(o, righe) : componiregistroacquisti(o, righe);
            const char* nomi[] = {"registro vendite", "registro sezionale", "registro acquisti"};
            // The month is padded to two digits ("registro vendite 03"), which keeps the map in
            // calendar order. c.salti follows the last page marker, so it takes part in the
            // comparison too.
            r[QStringLiteral("%1 %2")
                  .arg(QLatin1String(nomi[k]))
                  .arg(mese, 2, 10, QLatin1Char('0'))] = unite(c.pagine) << c.salti;
        }
    }
    // One choice serves both the calculation and the layout, so that the two speak of the same
    // period.
    SceltaLiquidazione annuale;
    annuale.periodo = PeriodoIva::Anno;
    const Liquidazione l = calcolaliquidazione(annuale, letturaparam.pg_importo_liquidazione_iva);
    r[QStringLiteral("liquidazione annuale")] =
        righeliquidazioneannuale(l, annuale, OpzioniStampaLiquidazione{});
    r[QStringLiteral("quadro RE")] = unite(paginequadrore(
        raccogliquadrore(dal, al),
        {QStringLiteral("31/12/2026"), QStringLiteral("01/01/2026"), QStringLiteral("31/12/2026")},
        true, righe));
    // letti collects the outcome of vocipiano() and then of sommaregistri(), so the one test after
    // them covers both reads. A failure is recorded, yet the entry is still composed.
    EsitoLettura letti;
    std::vector<VoceRiepilogo> voci = vocipiano(QStringLiteral("m"), letti);
    sommaregistri(voci, dal, al, true, letti);
    if (letti.fallita()) guasto(QStringLiteral("riepilogo costi e ricavi"), QString());
    r[QStringLiteral("costi e ricavi")] = unite(paginecostiricavi(
        voci,
        {QStringLiteral("31/12/2026"), QStringLiteral("01/01/2026"), QStringLiteral("31/12/2026")},
        righe));
    // One line a customer with code, name and amount, then the overall total alone on the last
    // line.
    QStringList ritenute;
    const RitenuteSubite subite = ritenutesubite();
    for (const RitenutaCliente& c : subite.righe)
        ritenute << c.codice + QLatin1Char(' ') + c.nome + QLatin1Char(' ') +
                        formattaimporto(c.totale);
    ritenute << formattaimporto(subite.totale);
    r[QStringLiteral("ritenute")] = ritenute;
    // Due dates are asked from 2025 to 2027, a year beyond the accounting year on either side, so
    // unpaid items falling due just outside 2026 are listed as well.
    r[QStringLiteral("insoluti clienti")] =
        unite(paginescadenzario(TipoScadenza::Clienti, SelezionePagamento::NonPagate,
                                QStringLiteral("20250101"), QStringLiteral("20271231"), righe));
    r[QStringLiteral("insoluti fornitori")] =
        unite(paginescadenzario(TipoScadenza::Fornitori, SelezionePagamento::NonPagate,
                                QStringLiteral("20250101"), QStringLiteral("20271231"), righe));
    r[QStringLiteral("cassa e banca")] = unite(paginestampacassa(dal, al, true, righe));
    return r;
}

// codici must hold an entry for banca, because at() throws when the key is absent.
std::vector<Foglio> fogli(const std::map<QString, QString>& codici) {
    // The print settings are globals, so they are copied before impostaparametristampa()
    // overwrites them.
    const QString carattere = caratterestampa, sinistro = marginesinistro, alto = marginealto;
    const int16_t dimensione = dimensionecarattere, righeprima = righepagina;
    impostaparametristampa(parametriinstallazione());
    OpzioniRegistro registro;
    registro.mese = 12;
    OpzioniStampa cassa;
    cassa.dal = QStringLiteral("01/01/2026");
    cassa.al = QStringLiteral("31/12/2026");
    cassa.numerazione = true;
    EsitoLettura letti;
    // Read once and used twice: the same totals feed both "costi e ricavi" and "bilancio".
    std::vector<VoceRiepilogo> mastri = vocipiano(QStringLiteral("m"), letti);
    sommaregistri(mastri, dal, al, true, letti);
    if (letti.fallita()) guasto(QStringLiteral("fogli: costi e ricavi"), QString());
    const TestataRiepilogo testata{QStringLiteral("31/12/2026"), QStringLiteral("01/01/2026"),
                                   QStringLiteral("31/12/2026")};
    const TestataQuadroRE testatare{QStringLiteral("31/12/2026"), QStringLiteral("01/01/2026"),
                                    QStringLiteral("31/12/2026")};
    SceltaLiquidazione annuale;
    annuale.periodo = PeriodoIva::Anno;
    const Liquidazione liquidazione =
        calcolaliquidazione(annuale, letturaparam.pg_importo_liquidazione_iva);
    // A computation whose read failed still lays out pages, of no figure, that the sheets'
    // check would pass unseen.
    if (liquidazione.fallita) guasto(QStringLiteral("fogli: liquidazione annuale"), QString());
    const DatiQuadroRE quadro = raccogliquadrore(dal, al);
    if (quadro.fallita) guasto(QStringLiteral("fogli: quadro RE"), QString());
    // As the print windows lay them out: fewer lines a page where a sheet holds fewer.
    const auto adatte = [](const std::function<std::vector<QStringList>(int)>& impagina,
                           std::optional<int16_t> orientamento = std::nullopt) {
        // The composer is handed over as a function of the lines a page, so that pagineadatte()
        // can ask for the layout with the number it settles on.
        return pagineadatte(impagina, righepagina, orientamento);
    };
    // The third member is the orientation, and {} leaves it unset. "movimenti cassa" gives the
    // same value to adatte and to its entry, so that its pages are laid out for the orientation
    // the sheet carries. The composers run while this list is being built, hence under the
    // settings loaded above.
    std::vector<Foglio> f{
        {"registro vendite",
         adatte([&](int r) { return componiregistrovendite(registro, r).pagine; }),
         {}},
        {"registro acquisti",
         adatte([&](int r) { return componiregistroacquisti(registro, r).pagine; }),
         {}},
        {"liquidazione annuale",
         {righeliquidazioneannuale(liquidazione, annuale, OpzioniStampaLiquidazione{})},
         {}},
        {"quadro RE",
         adatte([&](int r) { return paginequadrore(quadro, testatare, true, r); }),
         {}},
        {"costi e ricavi",
         adatte([&](int r) { return paginecostiricavi(mastri, testata, r); }),
         {}},
        {"bilancio", adatte([&](int r) { return paginebilancio(mastri, r); }), {}},
        {"piano dei conti", adatte([](int r) { return paginestampapc(false, r); }), {}},
        {"scadenzario clienti",
         adatte([](int r) {
             return paginescadenzario(TipoScadenza::Clienti, SelezionePagamento::Tutte, dal, al, r);
         }),
         {}},
        {"movimenti cassa",
         adatte([](int r) { return paginestampacassa(dal, al, true, r); }, int16_t{1}), int16_t{1}},
        {"movimenti banca",
         adatte([&](int r) { return paginestampaconto(banca, codici.at(banca), dal, al, r); }),
         {}},
        {"prima nota", componiregistro(cassa).pagine, int16_t{1}},
        {"fatture non pagate", componinonpagate(cassa).pagine, int16_t{1}},
        {"elenco beni", adatte([](int r) { return pagineelenco(SceltaElenco{}, r); }), {}},
    };
    // The restoring has to wait until the list is complete, since adatte reads righepagina at each
    // call.
    caratterestampa = carattere;
    marginesinistro = sinistro;
    marginealto = alto;
    dimensionecarattere = dimensione;
    righepagina = righeprima;
    return f;
}

Istantanea istantanea() {
    Istantanea i;
    for (const DescrittoreArchivio& d : catalogoarchivi()) {
        // An archive of the installation belongs to no year and no company: both are passed empty,
        // it is read once, and its code serves as the key.
        if (d.ambito == AmbitoArchivio::Installazione) {
            i.archivi[QString::fromLatin1(d.codice)] =
                righearchivio(nomearchivio(d, cartelladati, QString(), QString()));
            continue;
        }
        // An archive of Azienda scope is skipped in the round of 2025 and so is read once, in that
        // of 2026; the remaining scopes are read for both years.
        for (const char* anno : {"2025", "2026"}) {
            if (d.ambito == AmbitoArchivio::Azienda && QLatin1String(anno) == QLatin1String("2025"))
                continue;
            const QString nome =
                nomearchivio(d, cartelladati, QString::fromLatin1(anno), codiceazienda);
            // The data folder is cut from the front of the name, so two copies of the data kept in
            // different places give the same keys. This relies on nomearchivio() starting the name
            // with cartelladati.
            i.archivi[nome.mid(cartelladati.size())] = righearchivio(nome);
        }
    }
    i.rapporti = rapporti();
    return i;
}

} // namespace annata
