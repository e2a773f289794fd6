// The masked date box every window uses: the mask "__/__/____" comes when the box is entered
// empty, and the typing starts at its first free place wherever the click put the cursor.
#pragma once

class QLineEdit;

// The box's text on entry, "" when only the mask was left.
inline constexpr const char* mascheracaselladata = "00/00/0000;_";

void preparacaselladata(QLineEdit* casella);
