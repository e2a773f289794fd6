// The declarant boxes of the communication window, every box by its control's name, as plain
// data: the window reads itself into it, its working copy and the telematic file read it.
//
// Boxes hold their text as typed. Date boxes hold what they show: the empty mask "__/__/____"
// while untouched (text9 "" until it is first entered), or "dd/mm/yyyy". Choices hold their
// text; combo2 also its position.
#pragma once

#include <QString>

struct DatiDichiarante {
    // Tab "1) Dati contribuente".
    bool Option1 = true; // "Persona giuridica"; Option2 "Persona fisica" is !Option1
    QString text1;       // tax code of the declarant
    QString text2;       // VAT number
    QString text3;       // company name (Option1)
    QString text1xx;     // activity code
    QString Text9a;      // phone
    QString Text9b;      // e-mail
    QString text500;     // surname
    QString text501;     // first name
    QString Combo500;    // sex, "M" or "F"
    QString text502;     // birth date
    QString text503;     // birth town
    QString text504;     // birth province
    QString text10;      // year of the communication

    // Kind of communication.
    bool Option10 = true; // "Comunicazione ordinaria"; Option11 "Comunicazione sostitutiva"
    QString Text650;      // protocol of the replaced communication
    QString Text651;      // its document number

    // Intermediary.
    QString text7;           // tax code
    QString Text8;           // registration number in the register of assistance centres
    QString combo2;          // the text of the commitment chosen
    int combo2posizione = 0; // the entry chosen counted from 1 (currentIndex() + 1), 0 for none
    QString text9;           // date of the commitment

    // Signer other than the taxpayer.
    bool Check1 = false;
    QString Text601;  // tax code
    QString Combo601; // the role's entry text, beginning with its two-digit code
    QString Text602;  // start date of the procedure
    QString Text603;  // end date
    QString Text604;  // company name
    QString Text605;  // surname
    QString Text606;  // first name
    QString Combo602; // sex
    QString Text607;  // birth date
    QString Text608;  // birth town
    QString Text609;  // birth province
};
