// The whole electronic invoice as its window holds it: every box, check box, option, list index
// and list row, by the control's name. The window reads itself into this struct and writes it
// back; the invoice file, the saved invoices and the seller data file read it from here.
//
// Text, date and number boxes keep the text they show: a date box "__/__/____" while empty, a
// number box its two-decimal form ("900,00", "" when never typed or emptied). A drop-down list
// keeps its index, -1 when no entry is chosen. A list keeps its rows, each the texts of its
// cells from column 0.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

using Righe = std::vector<QStringList>;

inline const QString datavuota = QStringLiteral("__/__/____");

struct StatoFattura {
    // Page 1, seller, transmitter and issuer.
    bool Option1 = true;
    bool Option2 = false;
    QString text2, text3, text1, text500, text501, Text4a, text4, text5, text6, Text9a, Text9b,
        Text9c, Text401, Text402, Text403, Text405 = datavuota, Text451, Text452, Text453;
    int Combo1 = 0;
    int Combo2 = -1;
    int Combo3 = -1;
    QString Text900, Text9t, Text9z;
    int Combo13 = 0;

    // Page 2, document and buyer.
    int Combo4 = 0;
    QString Text1n, Text210 = datavuota, Text200a, Text200, Text201, Text202, Text203, Text204,
                    Text205, Text250, Text220;
    bool Check10x = true;
    bool Check10 = false;
    bool Check8 = false;
    bool Check750 = false;
    QString Text750, Text751, Text752, Text753;
    QString Text2n = QStringLiteral("1"); // hidden
    bool Check2 = false;                  // hidden
    QString Text950;                      // hidden

    // Page 3, the line being typed and the lines.
    QString Text700, Text701, Text702, Text703, Text704, Text704x, Text705, Text706;
    bool Option5 = true;
    bool Option6 = false;
    int Combo8 = -1;
    QString Text707 = datavuota, Text708 = datavuota;
    bool Check7 = false;
    int Combo9 = -1;
    QString Text709;
    Righe XPLV4;

    // Page 4, order, contract, convention and linked-invoice references.
    QString Text600, Text601, Text602 = datavuota, Text603, Text604, Text605, Text606;
    QString Text610, Text611, Text612 = datavuota, Text613, Text614, Text615, Text616;
    QString Text620, Text621, Text622 = datavuota, Text623, Text624, Text625, Text626;
    QString Text630, Text631, Text632 = datavuota, Text633, Text634, Text635, Text636;
    Righe XPLV1, XPLV2, XPLV3, XPLV5;

    // Page 5, withholding, stamp duty, two welfare funds.
    bool Check3 = false;
    int Combo5 = -1;
    QString Text300, text301, Text302;
    bool Check4 = false;
    QString Text311, Text310;
    bool Check5 = false;
    int Combo6 = -1;
    QString Text320, Text322, Text321, Text323;
    int Combo7 = -1;
    bool Check5a = false;
    QString Text321x; // hidden
    bool Check5w = false;
    int Combo6w = -1;
    QString Text320w, Text322w, Text321w, Text323w;
    int Combo7w = -1;
    bool Check5aw = false;
    QString Text321xw; // hidden

    // Page 6, the VAT summary and the totals.
    QString Text800;
    int Combo10 = -1;
    QString Text801, Text802, Text803, Text804;
    Righe XPLV6;
    QString Text960, Text961, Text962, Text963, Text964, Text965, Text966;

    // Page 7, payment. Its amounts take cifreimportipagamento whole digits (the file's schema)
    // and two decimals, the early-payment discount two whole digits.
    static constexpr int cifreimportipagamento = 11;
    int Combo11 = 1;
    int Combo12 = 0;
    QString Text850, Text851 = datavuota, Text852, Text853 = datavuota, Text854, Text855, Text856,
                     Text857, Text858, Text859, Text860, Text861, Text862 = datavuota, Text863,
                     Text864 = datavuota, Text865;
    Righe XPLV7;

    // Page 8, transport documents.
    QString Text880, Text881 = datavuota, Text882;
    Righe XPLV8;

    // Page 9, file.
    QString Text990;
    QString LabelXXX; // caption

    bool operator==(const StatoFattura&) const = default;
};

// The members by control name, for the window and the files that store them.
template <typename T> struct Campo {
    const char* nome;
    T StatoFattura::*membro;
};
const std::vector<Campo<QString>>& campitesto(); // text, date and number boxes
const std::vector<Campo<bool>>& campispunta();   // check boxes and options
const std::vector<Campo<int>>& campielenco();    // drop-down lists
const std::vector<Campo<Righe>>& campiliste();   // XPLV1 to XPLV8
