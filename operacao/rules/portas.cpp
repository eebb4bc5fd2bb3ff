#include "portas.h"

#include "clock.h"
#include "doorboard.h"
#include "formats.h"
#include "operatorprompt.h"
#include "paths.h"
#include "stationsettings.h"

#include <QFile>

namespace operacao {

namespace {
bool avisoLogpAberto = false;
} // namespace

bool lePrimeiraLinha(const QString &arquivo, QString &linha)
{
    linha.clear();
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray l = f.readLine();
    while (l.endsWith('\n') || l.endsWith('\r'))
        l.chop(1);
    linha = QString::fromLatin1(l);
    return true;
}

QString LeStatusPortas(const StationSettings &settings, OperatorPrompt &prompt)
{
    if (avisoLogpAberto)
        return {};
    if (!settings.lerLogP())
        return Doors::board().LePortas();
    QString linha;
    if (!lePrimeiraLinha(Paths::fromWindows(QStringLiteral("c:\\logp.txt")), linha)) {
        // The timers keep ticking under the box; they must not stack more boxes.
        avisoLogpAberto = true;
        prompt.warning(QStringLiteral("Está configurado para ler o arquivo \"C:\\LOGP.TXT\", mas o arquivo não existe!"));
        avisoLogpAberto = false;
        return {};
    }
    return linha;
}

QString LeStatusLocais()
{
    QString linha;
    lePrimeiraLinha(Paths::fromWindows(QStringLiteral("c:\\logm.txt")), linha);
    return linha;
}

void GravaLogPortas(const QString &texto)
{
    QFile f(Paths::fromWindows(QStringLiteral("c:\\mov.txt")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QString agora = Formats::formataData(QStringLiteral("dd/mm/yyyy hh:nn:ss"), Clock::get().now());
    f.write((texto + QStringLiteral("  -  ") + agora + QLatin1Char('\n')).toLatin1());
}

} // namespace operacao
