// The company password as the main program keeps it in the company register.
#pragma once

#include "common/password.h"

#include <QString>

// Rewrites the password field of the current company's register entry, re-read just before,
// and leaves the new form in letturadataz. False, with the old password kept in the register
// and in letturadataz, when the read or the write failed.
bool salvapassword(const QString& memorizzata);
