#include "rastro.h"

#include "paths.h"

#include <QFile>
#include <QFileInfo>

namespace operacao {

namespace {
constexpr qint64 limitePadrao = 8 * 1024 * 1024;
qint64 limiteAtual = limitePadrao;
} // namespace

QString Rastro::arquivo() { return Paths::fromWindows(QStringLiteral("c:\\mensagem.txt")); }
qint64 Rastro::limite() { return limiteAtual; }
void Rastro::setLimite(qint64 bytes) { limiteAtual = bytes > 0 ? bytes : limitePadrao; }

void GravaRastro(const QString &texto)
{
    const QString nome = Rastro::arquivo();
    const QByteArray linha = texto.toUtf8() + '\n';
    const QFileInfo info(nome);
    if (info.exists() && info.size() + linha.size() > limiteAtual) {
        const QString anterior = nome + QStringLiteral(".1");
        QFile::remove(anterior);
        QFile::rename(nome, anterior);
    }
    QFile f(nome);
    if (f.open(QIODevice::WriteOnly | QIODevice::Append))
        f.write(linha);
}

} // namespace operacao
