/*
 * Fills a ContaSettings from an IniFile: the [BANCO] connection keys with their fallbacks, then
 * the station keys for the photo folders, the monitor number and the one-picture mode.
 */
#include "contasettings.h"

#include "dbcredentials.h"
#include "inifile.h"
#include "stationsettings.h"

namespace conta {

ContaSettings ContaSettings::read(const IniFile &ini)
{
    ContaSettings s;
    s.banco.database = ini.readString("BANCO", "DATABASE", "motel");
    s.banco.host = ini.readString("BANCO", "HOSTNAME", "localhost");
    s.banco.port = ini.readInteger("BANCO", "PORTA", 3306);
    readDbCredentials(ini, s.banco);

    s.pastaExibe = StationKeys::PATHIMAGENSEXIBEFOTO.text(ini);
    s.pastaAgradece = StationKeys::PATHIMAGENSAGRADECE.text(ini);
    // Masking keeps only the low byte, so 257 reads as 1 and 256 as 0.
    s.numeroMonitor = quint8(StationKeys::NUMERODOMONITOR.number(ini) & 0xFF);
    s.umaImagem = StationKeys::UMAIMAGEM.on(ini);
    if (s.umaImagem) {
        s.imagemAguarde = StationKeys::IMAGEMAGUARDE.text(ini);
        s.imagemAgradece = StationKeys::IMAGEMAGRADECE.text(ini);
    }
    return s;
}

} // namespace conta
