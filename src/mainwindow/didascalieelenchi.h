// Lists, tables and drop-down lists named by their caption for assistive technology.
#pragma once

class QApplication;
class QObject;

// A label's buddy names a text box to the accessibility bus, but not a list or a table, and a
// drop-down list is named by its choice: once the filter is installed (the answer, owned by
// app; it takes the drop-down lists' reading back when deleted), a list or table shown without
// an accessible name takes its caption label's text, mnemonic left out, and a drop-down list is
// named by its caption, its choice being its value.
QObject* installadidascalieelenchi(QApplication& app);
