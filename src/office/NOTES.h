// The notebook: five tabbed sections of ten pages, two shown at a time, each page stored in
// "nn" at every change.
#pragma once

#include "office/finestranote.h"

class QTextEdit;

class NOTES : public FinestraNote {
    Q_OBJECT
public:
    explicit NOTES(QWidget* parent = nullptr);

    QTextEdit* RichTextBox1; // left pane, even pages
    QTextEdit* RichTextBox2; // right pane, odd pages

    void applicaparametri() override;
    // Shows the pages of the current section and position.
    void caricapagine();

    // The notebook that is open, or nullptr.
    static NOTES* aperto();

private:
    void registrapagina(QTextEdit* riquadro);
};
