/*
 * Links the names of the invoice's members to the members themselves, in one table for each kind
 * of value: texts, check marks and options, list choices, and whole lists of rows. An entry holds
 * a name and a pointer to member, not a value, so the same tables work on whichever StatoFattura
 * the caller applies them to. Code can then go through an invoice's fields in a loop, or look one
 * up by name, without naming each in turn. The tables are built on first use and cannot be changed
 * through the references returned.
 */
#include "einvoice/statofattura.h"

// The compiler checks that each member exists and is a QString, but not that the name beside it is
// the right one: a swapped pair would build and quietly read or write another box. The spelling
// matters too, since upper and lower case are mixed: text301 stands between Text300 and Text302,
// and text2 and Text2n are different members. A new text member has to be added here by hand to be
// reached through the table.
const std::vector<Campo<QString>>& campitesto() {
    // Being static inside the function, the table is built at the first call, even one made while
    // other static objects are being set up, and the reference returned stays valid afterwards.
    static const std::vector<Campo<QString>> campi = {
        {"text2", &StatoFattura::text2},         {"text3", &StatoFattura::text3},
        {"text1", &StatoFattura::text1},         {"text500", &StatoFattura::text500},
        {"text501", &StatoFattura::text501},     {"Text4a", &StatoFattura::Text4a},
        {"text4", &StatoFattura::text4},         {"text5", &StatoFattura::text5},
        {"text6", &StatoFattura::text6},         {"Text9a", &StatoFattura::Text9a},
        {"Text9b", &StatoFattura::Text9b},       {"Text9c", &StatoFattura::Text9c},
        {"Text401", &StatoFattura::Text401},     {"Text402", &StatoFattura::Text402},
        {"Text403", &StatoFattura::Text403},     {"Text405", &StatoFattura::Text405},
        {"Text451", &StatoFattura::Text451},     {"Text452", &StatoFattura::Text452},
        {"Text453", &StatoFattura::Text453},     {"Text900", &StatoFattura::Text900},
        {"Text9t", &StatoFattura::Text9t},       {"Text9z", &StatoFattura::Text9z},
        {"Text1n", &StatoFattura::Text1n},       {"Text210", &StatoFattura::Text210},
        {"Text200a", &StatoFattura::Text200a},   {"Text200", &StatoFattura::Text200},
        {"Text201", &StatoFattura::Text201},     {"Text202", &StatoFattura::Text202},
        {"Text203", &StatoFattura::Text203},     {"Text204", &StatoFattura::Text204},
        {"Text205", &StatoFattura::Text205},     {"Text250", &StatoFattura::Text250},
        {"Text220", &StatoFattura::Text220},     {"Text750", &StatoFattura::Text750},
        {"Text751", &StatoFattura::Text751},     {"Text752", &StatoFattura::Text752},
        {"Text753", &StatoFattura::Text753},     {"Text2n", &StatoFattura::Text2n},
        {"Text950", &StatoFattura::Text950},     {"Text700", &StatoFattura::Text700},
        {"Text701", &StatoFattura::Text701},     {"Text702", &StatoFattura::Text702},
        {"Text703", &StatoFattura::Text703},     {"Text704", &StatoFattura::Text704},
        {"Text704x", &StatoFattura::Text704x},   {"Text705", &StatoFattura::Text705},
        {"Text706", &StatoFattura::Text706},     {"Text707", &StatoFattura::Text707},
        {"Text708", &StatoFattura::Text708},     {"Text709", &StatoFattura::Text709},
        {"Text600", &StatoFattura::Text600},     {"Text601", &StatoFattura::Text601},
        {"Text602", &StatoFattura::Text602},     {"Text603", &StatoFattura::Text603},
        {"Text604", &StatoFattura::Text604},     {"Text605", &StatoFattura::Text605},
        {"Text606", &StatoFattura::Text606},     {"Text610", &StatoFattura::Text610},
        {"Text611", &StatoFattura::Text611},     {"Text612", &StatoFattura::Text612},
        {"Text613", &StatoFattura::Text613},     {"Text614", &StatoFattura::Text614},
        {"Text615", &StatoFattura::Text615},     {"Text616", &StatoFattura::Text616},
        {"Text620", &StatoFattura::Text620},     {"Text621", &StatoFattura::Text621},
        {"Text622", &StatoFattura::Text622},     {"Text623", &StatoFattura::Text623},
        {"Text624", &StatoFattura::Text624},     {"Text625", &StatoFattura::Text625},
        {"Text626", &StatoFattura::Text626},     {"Text630", &StatoFattura::Text630},
        {"Text631", &StatoFattura::Text631},     {"Text632", &StatoFattura::Text632},
        {"Text633", &StatoFattura::Text633},     {"Text634", &StatoFattura::Text634},
        {"Text635", &StatoFattura::Text635},     {"Text636", &StatoFattura::Text636},
        {"Text300", &StatoFattura::Text300},     {"text301", &StatoFattura::text301},
        {"Text302", &StatoFattura::Text302},     {"Text311", &StatoFattura::Text311},
        {"Text310", &StatoFattura::Text310},     {"Text320", &StatoFattura::Text320},
        {"Text322", &StatoFattura::Text322},     {"Text321", &StatoFattura::Text321},
        {"Text323", &StatoFattura::Text323},     {"Text321x", &StatoFattura::Text321x},
        {"Text320w", &StatoFattura::Text320w},   {"Text322w", &StatoFattura::Text322w},
        {"Text321w", &StatoFattura::Text321w},   {"Text323w", &StatoFattura::Text323w},
        {"Text321xw", &StatoFattura::Text321xw}, {"Text800", &StatoFattura::Text800},
        {"Text801", &StatoFattura::Text801},     {"Text802", &StatoFattura::Text802},
        {"Text803", &StatoFattura::Text803},     {"Text804", &StatoFattura::Text804},
        {"Text960", &StatoFattura::Text960},     {"Text961", &StatoFattura::Text961},
        {"Text962", &StatoFattura::Text962},     {"Text963", &StatoFattura::Text963},
        {"Text964", &StatoFattura::Text964},     {"Text965", &StatoFattura::Text965},
        {"Text966", &StatoFattura::Text966},     {"Text850", &StatoFattura::Text850},
        {"Text851", &StatoFattura::Text851},     {"Text852", &StatoFattura::Text852},
        {"Text853", &StatoFattura::Text853},     {"Text854", &StatoFattura::Text854},
        {"Text855", &StatoFattura::Text855},     {"Text856", &StatoFattura::Text856},
        {"Text857", &StatoFattura::Text857},     {"Text858", &StatoFattura::Text858},
        {"Text859", &StatoFattura::Text859},     {"Text860", &StatoFattura::Text860},
        {"Text861", &StatoFattura::Text861},     {"Text862", &StatoFattura::Text862},
        {"Text863", &StatoFattura::Text863},     {"Text864", &StatoFattura::Text864},
        {"Text865", &StatoFattura::Text865},     {"Text880", &StatoFattura::Text880},
        {"Text881", &StatoFattura::Text881},     {"Text882", &StatoFattura::Text882},
        {"Text990", &StatoFattura::Text990},
    };
    return campi;
}

// Check boxes and option buttons share this table because both are plain bools. Nothing here ties
// Option1 to Option2 or Option5 to Option6, so code that sets one through the table must see to
// the other itself. Names that differ by a suffix, such as Check5, Check5a, Check5w and Check5aw,
// are separate members.
const std::vector<Campo<bool>>& campispunta() {
    static const std::vector<Campo<bool>> campi = {
        {"Option1", &StatoFattura::Option1},   {"Option2", &StatoFattura::Option2},
        {"Check10x", &StatoFattura::Check10x}, {"Check10", &StatoFattura::Check10},
        {"Check8", &StatoFattura::Check8},     {"Check750", &StatoFattura::Check750},
        {"Check2", &StatoFattura::Check2},     {"Option5", &StatoFattura::Option5},
        {"Option6", &StatoFattura::Option6},   {"Check7", &StatoFattura::Check7},
        {"Check3", &StatoFattura::Check3},     {"Check4", &StatoFattura::Check4},
        {"Check5", &StatoFattura::Check5},     {"Check5a", &StatoFattura::Check5a},
        {"Check5w", &StatoFattura::Check5w},   {"Check5aw", &StatoFattura::Check5aw},
    };
    return campi;
}

// The entries give only a number, without the list it points into or its range; for Combo4 to
// Combo7 salvataggi.cpp pairs each member with its list. Whoever writes through this table must
// keep the number valid for that list. The order is not numeric, as Combo13 follows Combo3, so an
// entry should be found by its name and not by its position.
const std::vector<Campo<int>>& campielenco() {
    static const std::vector<Campo<int>> campi = {
        {"Combo1", &StatoFattura::Combo1},   {"Combo2", &StatoFattura::Combo2},
        {"Combo3", &StatoFattura::Combo3},   {"Combo13", &StatoFattura::Combo13},
        {"Combo4", &StatoFattura::Combo4},   {"Combo8", &StatoFattura::Combo8},
        {"Combo9", &StatoFattura::Combo9},   {"Combo5", &StatoFattura::Combo5},
        {"Combo6", &StatoFattura::Combo6},   {"Combo7", &StatoFattura::Combo7},
        {"Combo6w", &StatoFattura::Combo6w}, {"Combo7w", &StatoFattura::Combo7w},
        {"Combo10", &StatoFattura::Combo10}, {"Combo11", &StatoFattura::Combo11},
        {"Combo12", &StatoFattura::Combo12},
    };
    return campi;
}

// Each entry reaches a whole list, one QStringList for each row. The column widths are not here
// but in the table liste of salvataggi.cpp, which also has another order: XPLV4 is first there and
// fourth here, so an index into one must not be used in the other. A new list that is to be saved
// needs an entry in both.
const std::vector<Campo<Righe>>& campiliste() {
    static const std::vector<Campo<Righe>> campi = {
        {"XPLV1", &StatoFattura::XPLV1}, {"XPLV2", &StatoFattura::XPLV2},
        {"XPLV3", &StatoFattura::XPLV3}, {"XPLV4", &StatoFattura::XPLV4},
        {"XPLV5", &StatoFattura::XPLV5}, {"XPLV6", &StatoFattura::XPLV6},
        {"XPLV7", &StatoFattura::XPLV7}, {"XPLV8", &StatoFattura::XPLV8},
    };
    return campi;
}
