// The Qt Core headers most sources include, with the standard ones (see precompilato_std.h).
#pragma once

#include "precompilato_std.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QObject>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
