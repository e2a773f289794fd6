// The entries a new company's chart of accounts starts with, under the codes below 50 that no
// window gives: the mastri of clients and suppliers, then one mastro for each line of section
// RE, tied to it.
#pragma once

#include "common/rec_conti.h"

#include <QString>
#include <utility>
#include <vector>

// The entries by code, in code order.
std::vector<std::pair<QString, RecPc>> pianopredefinito();

// Writes them into the chart archive `nome`, just created; every status is reported.
void scrivipianopredefinito(const QString& nome);
