// The note cards: eight coloured cards with one pane of free text each, stored in "nn" at every
// change; they reopen, within a run, on the card last shown.
#pragma once

#include "office/finestranote.h"

#include <cstdint>

// The card shown when the note cards last closed, within this run.
inline int16_t ultimaschedanote = 0;

class QTextEdit;

class NOTES2 : public FinestraNote {
    Q_OBJECT
public:
    explicit NOTES2(QWidget* parent = nullptr);
    ~NOTES2() override;

    QTextEdit* RichTextBox1;

    void applicaparametri() override;
    // Shows the current card.
    void caricascheda();

    // The note cards that are open, or nullptr.
    static NOTES2* aperto();

protected:
    void chiusura() override;

private:
    void registrascheda();
};
