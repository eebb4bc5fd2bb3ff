#pragma once
#include "database.h"

#include <QString>

class IniFile;

namespace conta {

// What the bill monitor reads from its SISTEMA.INI, with its own defaults.
struct ContaSettings {
    Db::Settings banco;
    QString pastaExibe;   // folder of the waiting photos, as written (Windows or Linux form)
    QString pastaAgradece;
    quint8 numeroMonitor = 1; // one byte: 257 acts as 1
    bool umaImagem = false;
    QString imagemAguarde;  // only read in one-picture mode
    QString imagemAgradece;

    // Throws CredentialsError for [BANCO] credentials that cannot be used.
    static ContaSettings read(const IniFile &ini);
};

} // namespace conta
