/*
 * Reads the bill monitor's settings from the ini file: the database connection, with user and
 * password kept in Base64, then the photo folders, the monitor number and the single-image choice.
 */
#include "contasettings.h"

#include "base64.h"
#include "inifile.h"

namespace Conta {

ContaSettings ContaSettings::read(const IniFile &ini)
{
    ContaSettings s;
    s.banco.database = ini.readString("BANCO", "DATABASE", "motel");
    s.banco.host = ini.readString("BANCO", "HOSTNAME", "localhost");
    s.banco.port = ini.readInteger("BANCO", "PORTA", 3306);
    s.banco.password = DecodificaBase64(ini.readString("BANCO", "PASSWORD"));
    s.banco.user = DecodificaBase64(ini.readString("BANCO", "USER"));

    const QString fotos = QStringLiteral("C:\\MOTEL\\FOTOS\\");
    s.pastaExibe = ini.readString("CONFIG", "PATHIMAGENSEXIBEFOTO", fotos);
    s.pastaAgradece = ini.readString("CONFIG", "PATHIMAGENSAGRADECE", fotos);
    // Only the low byte is kept: 257 becomes 1.
    s.numeroMonitor = quint8(ini.readInteger("CONFIG", "NUMERODOMONITOR", 1) & 0xFF);
    s.umaImagem = ini.readBool("config", "UMAIMAGEM", false);
    // The two image names are read only in single-image mode; otherwise they stay empty.
    if (s.umaImagem) {
        s.imagemAguarde = ini.readString("CONFIG", "IMAGEMAGUARDE");
        s.imagemAgradece = ini.readString("CONFIG", "IMAGEMAGRADECE");
    }
    return s;
}

} // namespace Conta
