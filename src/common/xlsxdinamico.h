// Whether libxlsxwriter, which writes the sheet's workbooks, can be loaded: its calls fail alike
// when it is missing and when memory runs out, and only this tells them apart.
#pragma once

bool libxlsxwriterdisponibile();
