// What the test suites with windows include most: GoogleTest, QTest and the windows' headers.
#pragma once

#include "precompilato_widgets.h"

#include <QTest>
#include <gtest/gtest.h>
