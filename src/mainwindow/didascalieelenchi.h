// Lists and tables named by their caption for assistive technology.
#pragma once

class QApplication;
class QObject;

// A label's buddy names a text or combo box to the accessibility bus, but not a list or a
// table: once the filter is installed (the answer, owned by app), a list or table shown
// without an accessible name takes its caption label's text, mnemonic left out.
QObject* installadidascalieelenchi(QApplication& app);
