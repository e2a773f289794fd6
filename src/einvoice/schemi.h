// The schema files of src/einvoice/schema as the build embeds them, each followed by a NUL that
// its length leaves out.
#pragma once

#include <cstddef>

extern const unsigned char schemafatturapa[];
extern const std::size_t lunghezzaschemafatturapa;
extern const unsigned char schemafirma[];
extern const std::size_t lunghezzaschemafirma;
