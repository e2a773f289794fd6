// Boxes and lists as wide as what they hold: the width follows the longest text they take, in
// their own font, so that nothing they show is cut.
#pragma once

class QComboBox;
class QLineEdit;
class QWidget;

// The width at which a box shows `caratteri` characters of its font whole, frame included.
int larghezzapercaratteri(const QWidget* casella, int caratteri);

// A box as wide as its maximum length (up to 40 characters); a short box no wider than that.
void adattaallalunghezza(QLineEdit* casella);

// A drop-down list at least as wide as its longest entry, whatever entries it takes later.
void adattaallevoci(QComboBox* lista);
