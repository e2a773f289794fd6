// What the boxes of the asset windows do on entry and exit, the F5 asset lookup of their
// description boxes and the purchase and dismissal date boxes.
#pragma once

#include "common/allauscita.h" // rimettifuoco

#include <QString>
#include <functional>

class QLineEdit;
class QWidget;

// f runs when the control gets (entrata) or loses (uscita) the focus within its window; going
// to another window (a message, the lookup) and back is neither.
void suentrata(QWidget* controllo, std::function<void()> f);
void suuscita(QWidget* controllo, std::function<void()> f);

// The description box of an asset window: the F5 hint on entry, F5 opens ricercab at the
// box's text and puts the answer into the box, then dopo runs when given.
void installaricercabene(QLineEdit* casella, std::function<void()> dopo = {});

// A date box: the empty date of the working year on entry; on exit the mask or nothing
// becomes today, and a date that is not valid is told and keeps the focus. False then.
void entradata(QLineEdit* casella);
bool escidata(QLineEdit* casella);
// The date as typed, "" for the untouched mask.
QString testodatabene(const QLineEdit* casella);
