/*
 * Checks the record types that stand between the program and the engine: their field lists, their
 * conversion to and from engine records, and their entries in the catalogue. One table, casi(),
 * turns each record type into plain data and function pointers, so a single loop in a test can
 * cover all the types. A second table sets one member at a time and states the field where its
 * value must appear, which a round trip alone cannot show. The remaining tests cover text
 * encoding, records whose shape does not fit, and catalogue lookup. A new archive needs a row in
 * casi(), since the catalogue test compares the two sets of codes.
 */
#include "common/rec_cassa.h"
#include "common/rec_catalogo.h"
#include "common/rec_conti.h"
#include "common/rec_documenti.h"
#include "common/rec_installazione.h"
#include "common/rec_iva.h"
#include "common/rec_param.h"
#include "common/rec_ufficio.h"
#include "engine/descriptor.h"

#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Distinct, non-default values for every member and every array element.
void riempi(QString& v, int n) {
    // The accented letter makes each filled text pass through a real character conversion; plain
    // ASCII would survive even a wrong one. With n = 3 the value is "Città 3".
    v = QStringLiteral("Città %1").arg(n);
}
void riempi(int16_t& v, int n) {
    // The result stays between 1 and 30000, so it fits in 16 bits and is never the default 0.
    // Element 60 of field 17 gets n = 17 * 200 + 60 = 3460 and so the value 3461.
    v = static_cast<int16_t>(n % 30000 + 1);
}
void riempi(int32_t& v, int n) {
    // Starting above 65535 makes the value too large for 16 bits, so a conversion that narrowed it
    // on the way would change it and fail the comparison.
    v = 70000 + n;
}
void riempi(double& v, int n) {
    // A quarter is exact in binary, so the values can be compared with ==, and a detour through an
    // integer would lose the fraction and show up.
    v = n + 0.25;
}
// Stands after the single-value overloads because the call inside must find them: for built-in
// types such as double, a template sees only the functions declared before it.
template <typename T, size_t N> void riempi(std::array<T, N>& a, int n) {
    // The step of 200 per field is wider than the longest array in the quoted field lists, 101
    // elements, so two array fields never share a number. Field 18 uses 3600 to 3700 and field 19
    // starts at 3800. Single values use the bare field number, at most 77, well below the 200
    // where an array in field 1 would start.
    for (size_t j = 0; j < N; ++j)
        riempi(a[j], n * 200 + static_cast<int>(j));
}

// Builds a record with a different value in each member listed by campi, so that two members of
// the same type exchanged in one direction of the conversion no longer compare equal.
template <typename R> R pieno() {
    R r;
    // Counts as the field number, from 1, because the fold below runs over the members from left
    // to right in the order campi gives them.
    int n = 1;
    // campi has to give references to the members of r, since the values are written through them;
    // the comma fold guarantees the order in which n grows.
    std::apply([&](auto&... m) { (riempi(m, n++), ...); }, R::campi(r));
    return r;
}

// One archive as the tests see it, with the record type itself gone: what depends on the type is
// kept as function pointers, so rows for different types fit in one vector.
struct Caso {
    const char* codice;
    const char* descrittore;
    // Taken from the record type, while chiaveattesa is written by hand in the table; the two are
    // kept apart so that a change in the type is noticed.
    int lunghezzachiave;
    int chiaveattesa;
    // Counts fields, not values: an array such as A101$ is one field.
    size_t campiattesi;
    std::vector<std::pair<int, int>> indici; // field number, index width
    const char* descrittorecitato;           // the field list as the program writes it
    // Gives the engine record of a default-constructed object.
    vmx::Record (*vuoto)();
    // True when a fully filled record comes back equal after going to the engine form and back.
    bool (*andataritorno)();
    // True when reading a record with no fields at all leaves a default object.
    bool (*cortovuoto)();
};

// Only R has to be named by the caller. The lambdas capture nothing, which is what lets them
// convert to the plain function pointers of Caso; a capture would stop this from compiling.
template <typename R>
Caso caso(const char* codice, int chiave, size_t campi, std::vector<std::pair<int, int>> indici,
          const char* citato = nullptr) {
    // The values are matched to the members of Caso by position, so their order here must follow
    // the order of declaration there.
    return {codice,
            R::descrittore,
            R::lunghezzachiave,
            chiave,
            campi,
            std::move(indici),
            citato,
            [] { return R{}.toRecord(); },
            [] {
                // The filled record must first differ from a default one; otherwise a conversion
                // that loses everything could still return something equal to what went in.
                const R r = pieno<R>();
                return r != R{} && R::fromRecord(r.toRecord()) == r;
            },
            [] { return R::fromRecord({}) == R{}; }};
}

// Installation archives without a quoted field list carry the one derived from their fields.
const std::vector<Caso>& casi() {
    // Built at the first call and then shared by the tests. In the field lists $ is a text, % a
    // 16-bit number, & a 32-bit number and # a double; a leading x or X with a number gives the
    // index width, and A with a number makes an array. Commas do not decide the count: the 13
    // signs of "si" have none and are 13 fields, and the doubled comma in "pp" adds no field,
    // leaving 27.
    static const std::vector<Caso> tabella = {
        caso<RecDataz>("dataz", 2, 7, {{1, 40}}, "x40$,$,$,$,%,%,$"),
        caso<RecCiva>("civa", 2, 4, {{1, 5}}),
        caso<RecParam>("param", 1, 77, {}),
        caso<RecCpag>("cpag", 4, 7, {{1, 40}}),
        caso<RecParnot>("parnot", 1, 14, {}),
        caso<RecNn>("nn", 4, 6, {}),
        caso<RecGg>("gg", 30, 2, {}, "$,$"),
        caso<RecModulo2>("modulo2", 40, 6, {}),
        caso<RecModulo2c>("modulo2c", 43, 28, {}),
        caso<RecModulo2r>("modulo2r", 42, 13, {}),
        caso<RecShh>("shh", 50, 2, {}, "A101$,$"),
        caso<RecCt>("ct", 1, 6, {}, "$,$,$,$,$,$"),
        caso<RecPc>(
            "pc", 5, 41, {{1, 30}, {7, 16}, {11, 2}, {13, 10}},
            "x30$,$,$,$,$,$,x16$,$,$,$,x2$,$,x10$,$,$,$,$,$,$,#,#,#,#,#,#,$,$,$,$,$,%,$,$,$,"
            "$,$,$,$,$,$,$"),
        caso<RecPr>("pr", 10, 2, {}, "&,$"),
        caso<RecIv>("iv", 8, 29, {{2, 5}, {4, 5}, {11, 5}, {13, 13}, {14, 8}},
                    "$,x5$,$,x5$,#,$,$,#,$,#,x5$,$,x13$,x8$,#,#,$,$,#,#,#,#,#,#,#,#,$,$,$"),
        caso<RecIa>("ia", 8, 24, {{2, 5}, {5, 5}, {12, 5}, {14, 13}, {15, 8}},
                    "$,x5$,$,$,x5$,#,$,$,#,$,#,x5$,$,x13$,x8$,#,#,$,$,#,#,#,#,#"),
        caso<RecIc>("ic", 8, 14, {{2, 8}, {9, 5}, {10, 8}}, "$,x8$,$,#,$,$,#,#,x5$,x8$,#,#,$,$"),
        caso<RecTt>("tt", 8, 9, {{1, 8}}, "x8$,$,$,$,$,$,$,$,$"),
        caso<RecSi>("si", 1, 13, {}, "#############"),
        caso<RecPp>("pp", 8, 27, {{1, 8}, {2, 8}, {3, 40}},
                    "x8$,x8$,x40$,$,$,$,$,$,$,#,#,,#,#,#,#,#,#,%,$,$,$,$,$,#,#,#,#"),
        caso<RecSd>("sd", 8, 13, {{3, 5}, {5, 8}, {7, 13}}, "$,$,x5$,#,x8$,$,x13$,$,$,$,$,#,#"),
        caso<RecSf>("sf", 8, 10, {{3, 5}, {5, 8}, {7, 13}}, "$,$,x5$,#,x8$,$,x13$,$,$,$"),
        caso<RecCc>("cc", 5, 17, {{1, 30}}, "x30$,$,$,$,$,$,$,$,$,$,#,#,#,#,#,$,$"),
        caso<RecCx>("cx", 8, 11, {{1, 5}, {2, 8}, {3, 13}}, "x5$,x8$,x13$,$,#,#,$,#,#,$,$"),
        caso<RecXx>("xx", 8, 74, {{1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}, {6, 6}, {7, 6}, {15, 5}},
                    "x6$,x6$,x6$,x6$,x6$,x6$,x6$,$,$,$,$,$,$,$,x5$,%,%,A101$,A101#,A101#,A101#,"
                    "A101$,A101$,$,$,$,$,$,#,#,#,#,#,$,$,$,$,$,#,#,#,#,#,#,#,#,#,#,#,#,$,$,$,$,$,$,"
                    "$,$,$,$,$,$,$,$,#,#,#,#,#,#,#,#,#,#"),
        caso<RecBa>("ba", 5, 33, {{1, 30}},
                    "X30$,$,$,#,$,$,#,#,#,%,$,%,%,%,$,$,A61%,A61#,A61#,A61#,A61#,A61#,A61#,A61#,"
                    "A61#,A61$,A61%,$,$,$,#,#,#"),
        caso<RecRa>("ra", 8, 17, {{1, 8}, {2, 5}, {3, 13}},
                    "x8$,x5$,x13$,#,#,#,#,#,$,#,$,$,$,#,#,#,#"),
        caso<RecKra>("kra", 8, 39, {{1, 8}, {2, 5}, {3, 13}},
                     "x8$,x5$,x13$,$,#,#,#,$,#,#,#,#,#,#,#,#,#,#,#,#,#,#,#,#,#,#,#,#,#,#,#,#,#,$,$,"
                     "$,$,$,$"),
        caso<RecBp>("bp", 5, 2, {}, "$,A13#"),
        caso<RecNx>("nx", 10, 6, {}, "$,$,$,$,#,#"),
    };
    return tabella;
}

} // namespace

// Compares three descriptions of the same archive: the field list of the record type, the
// expectations in the table, and the record that a default object really produces.
TEST(Records, FieldListsMatchTheirRecords) {
    for (const auto& c : casi()) {
        SCOPED_TRACE(c.codice);
        // A row without a quoted list has a null pointer here and skips only the text comparison;
        // its key length, field count and index widths are still checked.
        if (c.descrittorecitato) {
            EXPECT_STREQ(c.descrittore, c.descrittorecitato);
        }
        EXPECT_EQ(c.lunghezzachiave, c.chiaveattesa);

        auto campi = vmx::parseDescriptor(c.descrittore);
        // These two stop the test at once instead of going on, because the lines below dereference
        // the parse result and rely on its size.
        ASSERT_TRUE(campi);
        ASSERT_EQ(campi->size(), c.campiattesi);
        for (size_t i = 0; i < campi->size(); ++i) {
            // Stays 0 for a field the row does not list, so an index that appears where none is
            // expected fails as well. For "pc", fields 1, 7, 11 and 13 expect 30, 16, 2 and 10,
            // and the other 37 expect 0.
            int larghezza = 0;
            // The table counts fields from 1 and the loop from 0: i = 6 is looked up as field 7.
            for (const auto& [campo, l] : c.indici)
                if (campo == static_cast<int>(i) + 1) larghezza = l;
            EXPECT_EQ((*campi)[i].indexWidth, larghezza) << "field " << i + 1;
        }

        const vmx::Record vuoto = c.vuoto();
        // Both sequences are walked with one index below, so their lengths must agree first.
        ASSERT_EQ(vuoto.size(), campi->size());
        for (size_t i = 0; i < vuoto.size(); ++i)
            EXPECT_TRUE(vmx::fieldMatches(vuoto[i], (*campi)[i])) << "field " << i + 1;
        // Stricter than the match above: the default values themselves, array lengths included,
        // must be the ones the engine derives from the field list.
        EXPECT_EQ(vuoto, vmx::emptyRecord(*campi));
    }
}

// Proves that nothing is lost, not that each value sits in the right field: two members exchanged
// in both directions would still come back equal. MembersLandInTheirFields covers that for the
// members it lists.
TEST(Records, RoundTripKeepsEveryMember) {
    for (const auto& c : casi()) {
        SCOPED_TRACE(c.codice);
        EXPECT_TRUE(c.andataritorno());
    }
}

// With no fields to read, each member must keep the value its default constructor gave it.
TEST(Records, EmptyRecordGivesDefaults) {
    for (const auto& c : casi()) {
        SCOPED_TRACE(c.codice);
        EXPECT_TRUE(c.cortovuoto());
    }
}

namespace {

// One row of the position table: an engine record in which a single member was set, and the place
// and value where it must be found.
struct Posizione {
    const char* nome;
    vmx::Record record;
    size_t campo; // from 1
    int elemento; // array element, -1 for a single value
    vmx::Field atteso;
};

// The caller names only the record type; the generic lambda receives the object by reference, sets
// one member, and the rest stays at its defaults. The record keeps no tie to the object, which
// ends with this call.
template <typename R, typename F> vmx::Record con(F imposta) {
    R r;
    imposta(r);
    return r.toRecord();
}

// The element of an array field as a single value; the field itself when elemento is -1.
vmx::Field valore(const vmx::Field& campo, int elemento) {
    if (elemento < 0) return campo;
    // The kind of the field is known only at run time, so the visitor is compiled for each kind
    // the field can hold, and the test below sorts arrays from single values at compile time.
    return std::visit(
        [&](const auto& v) -> vmx::Field {
            using T = std::decay_t<decltype(v)>;
            // A std::string also has size() and value_type, so it must be excluded by name;
            // otherwise a text would be taken for an array and a single character returned.
            // Numbers fail the requires part.
            if constexpr (requires {
                              v.size();
                              typename T::value_type;
                          } &&
                          !std::is_same_v<T, std::string>) {
                // An index past the end does not read the array but falls through to the marker
                // text below.
                if (static_cast<size_t>(elemento) < v.size()) return v[elemento];
            }
            // Also reached when an element is asked of a single value. The marker makes the
            // comparison fail with a readable reason instead of ending the test run.
            return std::string("<no element>");
        },
        campo);
}

const std::string citta = "Citt\xc3\xa0"; // "Città" in UTF-8

} // namespace

TEST(Records, MembersLandInTheirFields) {
    // Expected values spell out their type because two fields of different kinds are unequal even
    // when the numbers agree: int16_t{1} does not match a field holding the double 1.0. Array rows
    // often use the last element, which also proves the length: "bp importi" sets element 12 of
    // the 13 in A13# and looks for it in field 2.
    const Posizione posizioni[] = {
        {"dataz ragione_sociale", con<RecDataz>([](auto& r) { r.ragione_sociale = "Città"; }), 1,
         -1, citta},
        {"dataz occupato", con<RecDataz>([](auto& r) { r.occupato = 1; }), 6, -1, int16_t{1}},
        {"dataz password", con<RecDataz>([](auto& r) { r.password = "abc"; }), 7, -1,
         std::string("abc")},
        {"civa aliquota", con<RecCiva>([](auto& r) { r.aliquota = 22.0; }), 2, -1, 22.0},
        {"civa indetraibile", con<RecCiva>([](auto& r) { r.indetraibile = 100; }), 3, -1,
         int16_t{100}},
        {"cpag pag_descrizione",
         con<RecCpag>([](auto& r) { r.pag_descrizione = "Rimessa diretta a vista"; }), 1, -1,
         std::string("Rimessa diretta a vista")},
        {"cpag pag_tipo", con<RecCpag>([](auto& r) { r.pag_tipo = "rb"; }), 2, -1,
         std::string("rb")},
        {"cpag pag_rate", con<RecCpag>([](auto& r) { r.pag_rate = 3; }), 3, -1, int16_t{3}},
        {"cpag pag_salto", con<RecCpag>([](auto& r) { r.pag_salto = 2; }), 4, -1, int16_t{2}},
        {"cpag pag_scadenza", con<RecCpag>([](auto& r) { r.pag_scadenza = 30; }), 5, -1,
         int16_t{30}},
        {"cpag pag_agosto_fm", con<RecCpag>([](auto& r) { r.pag_agosto_fm = 2; }), 6, -1,
         int16_t{2}},
        {"cpag pag_agosto_salta", con<RecCpag>([](auto& r) { r.pag_agosto_salta = 1; }), 7, -1,
         int16_t{1}},
        {"parnot pn_etichetta_notecards",
         con<RecParnot>([](auto& r) { r.pn_etichetta_notecards[10] = "Città"; }), 5, 10, citta},
        {"parnot pn_colore_copertina",
         con<RecParnot>([](auto& r) { r.pn_colore_copertina = 16777215; }), 7, -1,
         int32_t{16777215}},
        {"modulo2 colore_bordi", con<RecModulo2>([](auto& r) { r.colore_bordi = 255.0; }), 6, -1,
         255.0},
        {"modulo2c colore_sfondo", con<RecModulo2c>([](auto& r) { r.colore_sfondo = 9.0; }), 17, -1,
         9.0},
        {"modulo2c testo", con<RecModulo2c>([](auto& r) { r.testo = "Totale"; }), 22, -1,
         std::string("Totale")},
        {"modulo2c linea_colore", con<RecModulo2c>([](auto& r) { r.linea_colore = 3.0; }), 28, -1,
         3.0},
        {"modulo2r contenuto", con<RecModulo2r>([](auto& r) { r.contenuto = 2; }), 11, -1,
         int16_t{2}},
        {"modulo2r testo", con<RecModulo2r>([](auto& r) { r.testo = "x"; }), 13, -1,
         std::string("x")},
        {"shh righe", con<RecShh>([](auto& r) { r.righe[100] = "Città"; }), 1, 100, citta},
        {"nn nn_rtf", con<RecNn>([](auto& r) { r.nn_rtf = "p"; }), 1, -1, std::string("p")},
        {"gg gg_rtf", con<RecGg>([](auto& r) { r.gg_rtf = "p"; }), 2, -1, std::string("p")},

        {"param pg_colore_sfondo", con<RecParam>([](auto& r) { r.pg_colore_sfondo = 12632256; }), 4,
         -1, int32_t{12632256}},
        {"param pg_carattere_stampa",
         con<RecParam>([](auto& r) { r.pg_carattere_stampa = "Courier New"; }), 5, -1,
         std::string("Courier New")},
        {"param pg_importo_liquidazione_iva",
         con<RecParam>([](auto& r) { r.pg_importo_liquidazione_iva = 25.82; }), 22, -1, 25.82},
        {"param pg_mostra_toolbar", con<RecParam>([](auto& r) { r.pg_mostra_toolbar = 1; }), 24, -1,
         int16_t{1}},
        {"param pg_mostra_barra_stato", con<RecParam>([](auto& r) { r.pg_mostra_barra_stato = 1; }),
         25, -1, int16_t{1}},
        {"param pg_dimensioni_carattere",
         con<RecParam>([](auto& r) { r.pg_dimensioni_carattere = 10; }), 38, -1, int16_t{10}},
        {"param pg_lunghezza_modulo", con<RecParam>([](auto& r) { r.pg_lunghezza_modulo = 65; }),
         39, -1, int16_t{65}},
        {"param pg_mostra_agenda", con<RecParam>([](auto& r) { r.pg_mostra_agenda = 1; }), 40, -1,
         int16_t{1}},
        {"param pg_giorni_backup", con<RecParam>([](auto& r) { r.pg_giorni_backup = 7; }), 45, -1,
         int16_t{7}},
        {"param pg_test_immagine_sfondo",
         con<RecParam>([](auto& r) { r.pg_test_immagine_sfondo = 1; }), 47, -1, int16_t{1}},
        {"param pg_margine_sinistro", con<RecParam>([](auto& r) { r.pg_margine_sinistro = 15; }),
         49, -1, int16_t{15}},
        {"param pg_margine_alto", con<RecParam>([](auto& r) { r.pg_margine_alto = 12; }), 50, -1,
         int16_t{12}},
        {"param pg_orientamento", con<RecParam>([](auto& r) { r.pg_orientamento = 1; }), 51, -1,
         int16_t{1}},
        {"param pg_stile_sfondo", con<RecParam>([](auto& r) { r.pg_stile_sfondo = 3; }), 53, -1,
         int16_t{3}},
        {"param pg_test_excel", con<RecParam>([](auto& r) { r.pg_test_excel = 1.0; }), 61, -1, 1.0},
        {"param pg_zoom", con<RecParam>([](auto& r) { r.pg_zoom = "75"; }), 63, -1,
         std::string("75")},
        {"param pg_testo_soll", con<RecParam>([](auto& r) { r.pg_testo_soll[20] = "Città"; }), 64,
         20, citta},
        {"param pg_notes", con<RecParam>([](auto& r) { r.pg_notes = "2"; }), 66, -1,
         std::string("2")},
        {"param pg_percorso_acrobat", con<RecParam>([](auto& r) { r.pg_percorso_acrobat = "a"; }),
         70, -1, std::string("a")},
        {"param pg_nonusato77", con<RecParam>([](auto& r) { r.pg_nonusato77 = "z"; }), 77, -1,
         std::string("z")},

        {"pc descrizione", con<RecPc>([](auto& r) { r.descrizione = "Città"; }), 1, -1, citta},
        {"pc partita_iva", con<RecPc>([](auto& r) { r.partita_iva = "01234567890"; }), 7, -1,
         std::string("01234567890")},
        {"pc mastro", con<RecPc>([](auto& r) { r.mastro = "00001"; }), 10, -1,
         std::string("00001")},
        {"pc tipo", con<RecPc>([](auto& r) { r.tipo = "cc"; }), 11, -1, std::string("cc")},
        {"pc codice_completo", con<RecPc>([](auto& r) { r.codice_completo = "0000100051"; }), 13,
         -1, std::string("0000100051")},
        {"pc pagamento", con<RecPc>([](auto& r) { r.pagamento = "Rimessa diretta a vista"; }), 14,
         -1, std::string("Rimessa diretta a vista")},
        {"pc persona_fisica", con<RecPc>([](auto& r) { r.persona_fisica = 1; }), 31, -1,
         int16_t{1}},
        {"pc quadro_re", con<RecPc>([](auto& r) { r.quadro_re = "RE19"; }), 32, -1,
         std::string("RE19")},
        {"pc nonusato41", con<RecPc>([](auto& r) { r.nonusato41 = "z"; }), 41, -1,
         std::string("z")},
        {"pr valore", con<RecPr>([](auto& r) { r.valore = 50; }), 1, -1, int32_t{50}},
        {"pr testo", con<RecPr>([](auto& r) { r.testo = "9.0.1"; }), 2, -1, std::string("9.0.1")},

        {"iv cliente", con<RecIv>([](auto& r) { r.cliente = "00051"; }), 4, -1,
         std::string("00051")},
        {"iv conto", con<RecIv>([](auto& r) { r.conto = "00060"; }), 11, -1, std::string("00060")},
        {"iv numero_registrazione",
         con<RecIv>([](auto& r) { r.numero_registrazione = "00000007"; }), 14, -1,
         std::string("00000007")},
        {"iv totale_documento", con<RecIv>([](auto& r) { r.totale_documento = 122.0; }), 23, -1,
         122.0},
        {"ia fornitore", con<RecIa>([](auto& r) { r.fornitore = "00052"; }), 5, -1,
         std::string("00052")},
        {"ia conto", con<RecIa>([](auto& r) { r.conto = "00061"; }), 12, -1, std::string("00061")},
        {"ia numero_registrazione",
         con<RecIa>([](auto& r) { r.numero_registrazione = "00000008"; }), 15, -1,
         std::string("00000008")},
        {"ia totale_iva", con<RecIa>([](auto& r) { r.totale_iva = -22.0; }), 22, -1, -22.0},
        {"tt importo", con<RecTt>([](auto& r) { r.importo = "4,00"; }), 7, -1, std::string("4,00")},
        {"ic importo_aggiuntivo", con<RecIc>([](auto& r) { r.importo_aggiuntivo = 1.5; }), 8, -1,
         1.5},
        {"ic conto", con<RecIc>([](auto& r) { r.conto = "00062"; }), 9, -1, std::string("00062")},
        {"si saldo12", con<RecSi>([](auto& r) { r.saldo12 = 12.0; }), 12, -1, 12.0},
        {"si credito_anno_precedente",
         con<RecSi>([](auto& r) { r.credito_anno_precedente = 13.0; }), 13, -1, 13.0},

        {"pp ordinamento", con<RecPp>([](auto& r) { r.ordinamento = "k"; }), 3, -1,
         std::string("k")},
        {"pp importo_pagato", con<RecPp>([](auto& r) { r.importo_pagato = 16.0; }), 16, -1, 16.0},
        {"pp origine", con<RecPp>([](auto& r) { r.origine = 2; }), 18, -1, int16_t{2}},
        {"pp conto", con<RecPp>([](auto& r) { r.conto = "00063"; }), 20, -1, std::string("00063")},
        {"pp nonusato27", con<RecPp>([](auto& r) { r.nonusato27 = 27.0; }), 27, -1, 27.0},
        {"sd scd_cliente", con<RecSd>([](auto& r) { r.scd_cliente = "00051"; }), 3, -1,
         std::string("00051")},
        {"sd scd_importo", con<RecSd>([](auto& r) { r.scd_importo = 61.0; }), 4, -1, 61.0},
        {"sd scd_scadenza", con<RecSd>([](auto& r) { r.scd_scadenza = "20260331"; }), 5, -1,
         std::string("20260331")},
        {"sd scd_cliente_scadenza",
         con<RecSd>([](auto& r) { r.scd_cliente_scadenza = "0005120260331"; }), 7, -1,
         std::string("0005120260331")},
        {"sd scd_tipo", con<RecSd>([](auto& r) { r.scd_tipo = "rb"; }), 8, -1, std::string("rb")},
        {"sd scd_registrazione", con<RecSd>([](auto& r) { r.scd_registrazione = "00000007"; }), 10,
         -1, std::string("00000007")},
        {"sf sfd_tipo", con<RecSf>([](auto& r) { r.sfd_tipo = "rd"; }), 8, -1, std::string("rd")},
        {"sf sfd_registrazione", con<RecSf>([](auto& r) { r.sfd_registrazione = "00000008"; }), 10,
         -1, std::string("00000008")},
        {"cc note", con<RecCc>([](auto& r) { r.note = "n"; }), 10, -1, std::string("n")},
        {"cc saldo", con<RecCc>([](auto& r) { r.saldo = 11.0; }), 11, -1, 11.0},
        {"cx conto_data", con<RecCx>([](auto& r) { r.conto_data = "9999920260101"; }), 3, -1,
         std::string("9999920260101")},
        {"cx avere", con<RecCx>([](auto& r) { r.avere = 6.0; }), 6, -1, 6.0},
        {"cx scadenza_pagata", con<RecCx>([](auto& r) { r.scadenza_pagata = 1.0; }), 8, -1, 1.0},

        {"xx cliente", con<RecXx>([](auto& r) { r.cliente = "00051"; }), 15, -1,
         std::string("00051")},
        {"xx sezionale", con<RecXx>([](auto& r) { r.sezionale = 1; }), 17, -1, int16_t{1}},
        {"xx righe_descrizione", con<RecXx>([](auto& r) { r.righe_descrizione[100] = "Città"; }),
         18, 100, citta},
        {"xx righe_importo", con<RecXx>([](auto& r) { r.righe_importo[100] = 21.5; }), 21, 100,
         21.5},
        {"xx righe_tipo", con<RecXx>([](auto& r) { r.righe_tipo[1] = "1"; }), 23, 1,
         std::string("1")},
        {"xx conto4", con<RecXx>([](auto& r) { r.conto4 = "c4"; }), 28, -1, std::string("c4")},
        {"xx imponibile0", con<RecXx>([](auto& r) { r.imponibile0 = 29.0; }), 29, -1, 29.0},
        {"xx codice_iva4", con<RecXx>([](auto& r) { r.codice_iva4 = "22"; }), 38, -1,
         std::string("22")},
        {"xx iva4", con<RecXx>([](auto& r) { r.iva4 = 43.0; }), 43, -1, 43.0},
        {"xx importo_ritenuta", con<RecXx>([](auto& r) { r.importo_ritenuta = 49.0; }), 49, -1,
         49.0},
        {"xx totale_documento", con<RecXx>([](auto& r) { r.totale_documento = 50.0; }), 50, -1,
         50.0},
        {"xx modulo", con<RecXx>([](auto& r) { r.modulo = "Fattura"; }), 53, -1,
         std::string("Fattura")},
        {"xx pagamento", con<RecXx>([](auto& r) { r.pagamento = "p"; }), 54, -1, std::string("p")},
        {"xx nonusato74", con<RecXx>([](auto& r) { r.nonusato74 = 74.0; }), 74, -1, 74.0},
        {"ba ultima_riga", con<RecBa>([](auto& r) { r.ultima_riga = 2; }), 10, -1, int16_t{2}},
        {"ba piano_anno", con<RecBa>([](auto& r) { r.piano_anno[60] = 2026; }), 17, 60,
         int16_t{2026}},
        {"ba piano_totale", con<RecBa>([](auto& r) { r.piano_totale[60] = 25.0; }), 25, 60, 25.0},
        {"ba piano_note", con<RecBa>([](auto& r) { r.piano_note[60] = "Città"; }), 26, 60, citta},
        {"ba piano_contabilizzato", con<RecBa>([](auto& r) { r.piano_contabilizzato[0] = 1; }), 27,
         0, int16_t{1}},
        {"ba nonusato33", con<RecBa>([](auto& r) { r.nonusato33 = 33.0; }), 33, -1, 33.0},
        {"kra codice_altre_somme", con<RecKra>([](auto& r) { r.codice_altre_somme = "3"; }), 8, -1,
         std::string("3")},
        {"kra ritenuta", con<RecKra>([](auto& r) { r.ritenuta = 20.0; }), 10, -1, 20.0},
        {"kra nonusato39", con<RecKra>([](auto& r) { r.nonusato39 = "z"; }), 39, -1,
         std::string("z")},
        {"bp importi", con<RecBp>([](auto& r) { r.importi[12] = 12.0; }), 2, 12, 12.0},
        {"nx percentuale", con<RecNx>([](auto& r) { r.percentuale = "4"; }), 4, -1,
         std::string("4")},
    };
    for (const auto& p : posizioni) {
        SCOPED_TRACE(p.nome);
        // Guards the index below; a record shorter than the stated field ends the test here.
        ASSERT_LE(p.campo, p.record.size());
        // campo counts from 1, the record from 0: "xx righe_tipo" with field 23 and element 1
        // reads record[22] and then its second element.
        EXPECT_EQ(valore(p.record[p.campo - 1], p.elemento), p.atteso);
    }
}

// A text reaches the engine as its UTF-8, alone or inside an array of a document's size, in
// whatever place of the text its first character beyond ASCII stands; the empty elements
// around it stay empty.
TEST(Records, TextsReachTheEngineAsTheirUtf8) {
    // Hides the Caso of the same name above for the length of this test, as the local casi hides
    // the function.
    struct Caso {
        const char* nome;
        QString testo;
        std::string utf8;
    };
    // The cases sit on the limits of the encoding: 0x7F is the last character of one byte and 0x80
    // the first of two, the euro sign takes three, and the character beyond U+FFFF is two QChar
    // units that must become one sequence of four bytes.
    const Caso casi[] = {
        {"ASCII", QStringLiteral("Onorario"), "Onorario"},
        {"the last ASCII character", QString(QChar(0x7F)), "\x7F"},
        {"the first beyond ASCII", QString(QChar(0x80)), "\xC2\x80"},
        {"an accent last", QString::fromUtf8("perch\xC3\xA9"), "perch\xC3\xA9"},
        {"an accent first", QString::fromUtf8("\xC3\xA8 dovuto"), "\xC3\xA8 dovuto"},
        {"a euro sign", QString::fromUtf8("\xE2\x82\xAC 1.234,56"), "\xE2\x82\xAC 1.234,56"},
        {"a character beyond U+FFFF", QString::fromUtf8("\xF0\x9F\x98\x80"), "\xF0\x9F\x98\x80"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        RecXx xx;
        xx.cliente = c.testo;
        // The first, middle and last of the 101 elements, so that filled ones stand next to empty
        // ones on both sides.
        for (size_t riga : {0, 50, 100})
            xx.righe_descrizione[riga] = c.testo;
        const vmx::Record record = xx.toRecord();
        // Index 14 is field 15, cliente: the text on its own, outside an array.
        EXPECT_EQ(record[14], vmx::Field(c.utf8));
        std::vector<std::string> righe(101);
        for (size_t riga : {0, 50, 100})
            righe[riga] = c.utf8;
        // Comparing the whole array checks the 98 untouched elements along with the three that
        // were set.
        EXPECT_EQ(record[17], vmx::Field(righe));
        // Field 23, righe_tipo, was never set; it must still go out at full length, as 101 empty
        // texts.
        EXPECT_EQ(record[22], vmx::Field(std::vector<std::string>(101)));
    }
}

TEST(Records, MisshapedRecordKeepsDefaultsWhereItDoesNotFit) {
    // A field of another kind is skipped; the fields after it are still read.
    const RecPc pc = RecPc::fromRecord({citta, int16_t{5}, std::string("Via Roma")});
    // The three values given are fields 1 to 3. The number in the second place does not fit a text
    // member, so descrizione2 stays empty while indirizzo, after it, is still filled.
    EXPECT_EQ(pc.descrizione, QStringLiteral("Città"));
    EXPECT_EQ(pc.descrizione2, QString());
    EXPECT_EQ(pc.indirizzo, QStringLiteral("Via Roma"));
    // Field 11 and, below, field 31 lie beyond the end of the short record and keep their
    // defaults.
    EXPECT_EQ(pc.tipo, QString());
    EXPECT_EQ(pc.persona_fisica, 0);

    // A short array fills its first elements; a long one gives only what the member holds.
    const RecBp bp = RecBp::fromRecord({int32_t{1}, std::vector<double>(5, 1.5)});
    EXPECT_EQ(bp.nonusato1, QString());
    // Five values reach a member of 13 elements: index 4 is the last one filled and index 5 the
    // first left at 0.
    EXPECT_EQ(bp.importi[4], 1.5);
    EXPECT_EQ(bp.importi[5], 0.0);
    // The fifteen texts and two numbers only fill the places before field 18, righe_descrizione.
    // Its 200 elements exceed the 101 the member holds, so index 100 is the last that can be read.
    RecXx xx = RecXx::fromRecord({std::string("00001"), std::string(), std::string(), std::string(),
                                  std::string(), std::string(), std::string(), std::string(),
                                  std::string(), std::string(), std::string(), std::string(),
                                  std::string(), std::string(), std::string(), int16_t{0},
                                  int16_t{0}, std::vector<std::string>(200, "riga")});
    EXPECT_EQ(xx.numero_fattura, QStringLiteral("00001"));
    EXPECT_EQ(xx.righe_descrizione[100], QStringLiteral("riga"));

    // An array of another element kind is skipped.
    vmx::Record ba = RecBa{}.toRecord();
    // The length of 61 is right on purpose here and in the next line, so only the kind of the
    // elements can be the reason for skipping the array.
    ba[16] = std::vector<double>(61, 3.0); // piano_anno holds 16-bit numbers
    ba[26] = std::vector<int32_t>(61, 1);  // so does piano_contabilizzato
    // Equality with a default record shows that no element was converted: a single 3 or 1 carried
    // over would make the two differ.
    EXPECT_TRUE(RecBa::fromRecord(ba) == RecBa{});

    // Fields beyond the record type's are ignored.
    const RecPr pr = RecPr::fromRecord({int32_t{7}, std::string("x"), std::string("oltre")});
    // The type has two fields; both are read normally although a third value follows them.
    EXPECT_EQ(pr.valore, 7);
    EXPECT_EQ(pr.testo, QStringLiteral("x"));
}

TEST(Catalogue, EveryArchiveHasItsRecordType) {
    // Holds std::string and not the pointers, so that equal codes at different addresses count as
    // one and a repeated code makes the set smaller than the catalogue.
    std::set<std::string> codici;
    for (const auto& a : catalogoarchivi())
        codici.insert(a.codice);
    EXPECT_EQ(codici.size(), catalogoarchivi().size()) << "a code is listed twice";
    // Fixes the number of archives, so one added to or dropped from the catalogue has to be
    // acknowledged here too.
    EXPECT_EQ(codici.size(), 30u);

    std::set<std::string> provati;
    for (const auto& c : casi()) {
        SCOPED_TRACE(c.codice);
        provati.insert(c.codice);
        const DescrittoreArchivio* a = descrittorearchivio(QString::fromLatin1(c.codice));
        // Must stop the test on a missing entry, because the lines below read through the pointer.
        ASSERT_NE(a, nullptr);
        EXPECT_STREQ(a->codice, c.codice);
        EXPECT_STREQ(a->descrittore, c.descrittore);
        EXPECT_EQ(a->lunghezzachiave, c.lunghezzachiave);
        // Only "xx" carries an option value; the other archives must have 0. strcmp is needed
        // because comparing the pointers would compare addresses.
        EXPECT_EQ(a->opzioni, std::strcmp(c.codice, "xx") == 0 ? 32768 : 0);
    }
    // The loop only proves that each row of casi() is in the catalogue. This adds the other
    // direction: an archive in the catalogue without a row in the table fails here.
    EXPECT_EQ(provati, codici);
}

TEST(Catalogue, CodesMatchWithoutRegardToCase) {
    const DescrittoreArchivio* kra = descrittorearchivio(QStringLiteral("Kra"));
    ASSERT_NE(kra, nullptr);
    EXPECT_STREQ(kra->descrittore, RecKra::descrittore);
    // Compares pointers: both spellings must lead to the very same catalogue entry, not merely to
    // one with equal contents.
    EXPECT_EQ(descrittorearchivio(QStringLiteral("PC")), descrittorearchivio(QStringLiteral("pc")));
    // A code that is not listed gives a null pointer, and so does a null string; callers have to
    // test the result before using it.
    EXPECT_EQ(descrittorearchivio(QStringLiteral("zz")), nullptr);
    EXPECT_EQ(descrittorearchivio(QString()), nullptr);
    // The catalogue has "modulo2", "modulo2c" and "modulo2r", so this shows that the beginning of
    // a code is not enough to find it.
    EXPECT_EQ(descrittorearchivio(QStringLiteral("modulo")), nullptr);
}
