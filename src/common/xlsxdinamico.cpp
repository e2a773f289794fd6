// libxlsxwriter's functions the program calls, loaded on first use (see libreriadinamica.h).
#include "common/xlsxdinamico.h"

#include "common/libreriadinamica.h"

#include <xlsxwriter.h>

namespace {

// constexpr fills the loader object in at compile time, so a forwarder called from another file's
// static initializer never meets it half built. Every function below shares this one object.
constexpr LibreriaDinamica libxlsxwriter(TARVO_SONAME_LIBXLSXWRITER);

} // namespace

// Probes by looking up a single symbol, so it creates no workbook and touches no file. decltype
// takes the function's type from xlsxwriter.h, and a null pointer means the function could not be
// had. Call it after a null from workbook_new to choose between a missing library and exhausted
// memory.
bool libxlsxwriterdisponibile() {
    return libxlsxwriter.cerca<decltype(::workbook_new)>("workbook_new") != nullptr;
}

// This and the functions below define the very names xlsxwriter.h declares, so callers use the
// ordinary API while the real function is looked up by name. Each parameter list must match the
// header's: a different one would declare a C++ overload instead of defining the library's
// function. The third macro argument is the result when the library cannot be used, left empty for
// void functions.
void format_set_align(lxw_format* a, uint8_t b) {
    TARVO_INOLTRA(libxlsxwriter, format_set_align, , a, b);
}
void format_set_bg_color(lxw_format* a, lxw_color_t b) {
    TARVO_INOLTRA(libxlsxwriter, format_set_bg_color, , a, b);
}
void format_set_bold(lxw_format* a) {
    TARVO_INOLTRA(libxlsxwriter, format_set_bold, , a);
}
void format_set_bottom(lxw_format* a, uint8_t b) {
    TARVO_INOLTRA(libxlsxwriter, format_set_bottom, , a, b);
}
void format_set_bottom_color(lxw_format* a, lxw_color_t b) {
    TARVO_INOLTRA(libxlsxwriter, format_set_bottom_color, , a, b);
}
void format_set_font_color(lxw_format* a, lxw_color_t b) {
    TARVO_INOLTRA(libxlsxwriter, format_set_font_color, , a, b);
}
void format_set_font_name(lxw_format* a, const char* b) {
    TARVO_INOLTRA(libxlsxwriter, format_set_font_name, , a, b);
}
void format_set_font_size(lxw_format* a, double b) {
    TARVO_INOLTRA(libxlsxwriter, format_set_font_size, , a, b);
}
void format_set_font_strikeout(lxw_format* a) {
    TARVO_INOLTRA(libxlsxwriter, format_set_font_strikeout, , a);
}
void format_set_italic(lxw_format* a) {
    TARVO_INOLTRA(libxlsxwriter, format_set_italic, , a);
}
void format_set_left(lxw_format* a, uint8_t b) {
    TARVO_INOLTRA(libxlsxwriter, format_set_left, , a, b);
}
void format_set_left_color(lxw_format* a, lxw_color_t b) {
    TARVO_INOLTRA(libxlsxwriter, format_set_left_color, , a, b);
}
void format_set_num_format(lxw_format* a, const char* b) {
    TARVO_INOLTRA(libxlsxwriter, format_set_num_format, , a, b);
}
void format_set_pattern(lxw_format* a, uint8_t b) {
    TARVO_INOLTRA(libxlsxwriter, format_set_pattern, , a, b);
}
void format_set_right(lxw_format* a, uint8_t b) {
    TARVO_INOLTRA(libxlsxwriter, format_set_right, , a, b);
}
void format_set_right_color(lxw_format* a, lxw_color_t b) {
    TARVO_INOLTRA(libxlsxwriter, format_set_right_color, , a, b);
}
void format_set_top(lxw_format* a, uint8_t b) {
    TARVO_INOLTRA(libxlsxwriter, format_set_top, , a, b);
}
void format_set_top_color(lxw_format* a, lxw_color_t b) {
    TARVO_INOLTRA(libxlsxwriter, format_set_top_color, , a, b);
}
void format_set_underline(lxw_format* a, uint8_t b) {
    TARVO_INOLTRA(libxlsxwriter, format_set_underline, , a, b);
}
// The format belongs to the workbook and is freed with it, so callers never free it. A null format
// given to the cell writers means no formatting.
lxw_format* workbook_add_format(lxw_workbook* a) {
    TARVO_INOLTRA(libxlsxwriter, workbook_add_format, nullptr, a);
}
// The library also returns null for a sheet name it rejects, such as a duplicate, so null here
// does not by itself mean the library is missing.
lxw_worksheet* workbook_add_worksheet(lxw_workbook* a, const char* b) {
    TARVO_INOLTRA(libxlsxwriter, workbook_add_worksheet, nullptr, a, b);
}
// The library writes the file in this call and frees the workbook, its sheets and its formats, so
// none of those pointers may be used afterwards. A full disk or an unwritable path shows up only
// in this result, which is why the fallback has to be an error and not zero.
lxw_error workbook_close(lxw_workbook* a) {
    TARVO_INOLTRA(libxlsxwriter, workbook_close, LXW_ERROR_MEMORY_MALLOC_FAILED, a);
}
// Null is also the library's own answer when memory runs out; libxlsxwriterdisponibile separates
// the two cases.
lxw_workbook* workbook_new(const char* a) {
    TARVO_INOLTRA(libxlsxwriter, workbook_new, nullptr, a);
}
// The fallback is an error, so a name that could not be checked is never reported as valid.
lxw_error workbook_validate_sheet_name(lxw_workbook* a, const char* b) {
    TARVO_INOLTRA(libxlsxwriter, workbook_validate_sheet_name, LXW_ERROR_MEMORY_MALLOC_FAILED, a,
                  b);
}
void worksheet_gridlines(lxw_worksheet* a, uint8_t b) {
    TARVO_INOLTRA(libxlsxwriter, worksheet_gridlines, , a, b);
}
// The range is first row, first column, last row, last column, counted from zero: 0, 0, 0, 3
// merges A1 to D1. The library refuses a range of one cell.
lxw_error worksheet_merge_range(lxw_worksheet* a, lxw_row_t b, lxw_col_t c, lxw_row_t d,
                                lxw_col_t e, const char* f, lxw_format* g) {
    TARVO_INOLTRA(libxlsxwriter, worksheet_merge_range, LXW_ERROR_MEMORY_MALLOC_FAILED, a, b, c, d,
                  e, f, g);
}
// b and c are the first and last column, both included: 0 and 2 set A to C. The width d is in
// characters, while worksheet_set_row takes its height in points.
lxw_error worksheet_set_column(lxw_worksheet* a, lxw_col_t b, lxw_col_t c, double d,
                               lxw_format* e) {
    TARVO_INOLTRA(libxlsxwriter, worksheet_set_column, LXW_ERROR_MEMORY_MALLOC_FAILED, a, b, c, d,
                  e);
}
lxw_error worksheet_set_footer(lxw_worksheet* a, const char* b) {
    TARVO_INOLTRA(libxlsxwriter, worksheet_set_footer, LXW_ERROR_MEMORY_MALLOC_FAILED, a, b);
}
lxw_error worksheet_set_header(lxw_worksheet* a, const char* b) {
    TARVO_INOLTRA(libxlsxwriter, worksheet_set_header, LXW_ERROR_MEMORY_MALLOC_FAILED, a, b);
}
void worksheet_set_landscape(lxw_worksheet* a) {
    TARVO_INOLTRA(libxlsxwriter, worksheet_set_landscape, , a);
}
lxw_error worksheet_set_row(lxw_worksheet* a, lxw_row_t b, double c, lxw_format* d) {
    TARVO_INOLTRA(libxlsxwriter, worksheet_set_row, LXW_ERROR_MEMORY_MALLOC_FAILED, a, b, c, d);
}
// A blank cell exists only to carry a format; the library skips the write when d is null.
lxw_error worksheet_write_blank(lxw_worksheet* a, lxw_row_t b, lxw_col_t c, lxw_format* d) {
    TARVO_INOLTRA(libxlsxwriter, worksheet_write_blank, LXW_ERROR_MEMORY_MALLOC_FAILED, a, b, c, d);
}
// The format comes before the result here, unlike the usual place at the end. The library does not
// calculate formulas: f is the value stored beside the formula, shown by programs that do not
// recalculate on opening.
lxw_error worksheet_write_formula_num(lxw_worksheet* a, lxw_row_t b, lxw_col_t c, const char* d,
                                      lxw_format* e, double f) {
    TARVO_INOLTRA(libxlsxwriter, worksheet_write_formula_num, LXW_ERROR_MEMORY_MALLOC_FAILED, a, b,
                  c, d, e, f);
}
// Same order as the numeric form, with a text as the stored result.
lxw_error worksheet_write_formula_str(lxw_worksheet* a, lxw_row_t b, lxw_col_t c, const char* d,
                                      lxw_format* e, const char* f) {
    TARVO_INOLTRA(libxlsxwriter, worksheet_write_formula_str, LXW_ERROR_MEMORY_MALLOC_FAILED, a, b,
                  c, d, e, f);
}
lxw_error worksheet_write_number(lxw_worksheet* a, lxw_row_t b, lxw_col_t c, double d,
                                 lxw_format* e) {
    TARVO_INOLTRA(libxlsxwriter, worksheet_write_number, LXW_ERROR_MEMORY_MALLOC_FAILED, a, b, c, d,
                  e);
}
// The library expects UTF-8 text, and returns an error for one longer than a cell can hold.
lxw_error worksheet_write_string(lxw_worksheet* a, lxw_row_t b, lxw_col_t c, const char* d,
                                 lxw_format* e) {
    TARVO_INOLTRA(libxlsxwriter, worksheet_write_string, LXW_ERROR_MEMORY_MALLOC_FAILED, a, b, c, d,
                  e);
}
