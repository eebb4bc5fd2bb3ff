#pragma once
#include "dados.h"

#include <memory>

// The data module as the start-up leaves it once `operador` logged in: the
// sistema.ini of the station folder read and the connection open (none ends the
// test program, with the box it showed). The parameter row is left to the test.
// `connection` other than the default: a second station in the same process.
std::unique_ptr<TdmDados> loggedIn(Login::Program program, const QString &operador = QString(),
                                   const QString &connection = QStringLiteral("ConexaoBD"));
