/*
 * Keeps the monitor's two picture tables through Record and plain deletes, and normalises the
 * folder and file names the monitor uses. adiciona checks the name before opening its row, so an
 * empty or over-long name never reaches the table. The Record-based writes are not committed here.
 */
#include "fotosmonitor.h"

#include "database.h"
#include "datasets.h"
#include "record.h"

#include <QDir>
#include <QFileInfo>

namespace administracao {

namespace FotosMonitor {

QString tabela(Lista lista)
{
    return lista == Lista::Exibe ? QStringLiteral("exibeimag") : QStringLiteral("agradeimag");
}

namespace {
Record::Definition definicao(Lista lista)
{
    return lista == Lista::Exibe ? Datasets::tbExibeIMG() : Datasets::tbAgradeIMG();
}
} // namespace

Inclusao adiciona(const QSqlDatabase &db, Lista lista, const QString &nome)
{
    if (nome.isEmpty())
        return Inclusao::SemNome;
    // Checked before the record would cut it.
    if (nome.toUcs4().size() > largura)
        return Inclusao::NomeLongo;
    Record r(definicao(lista), db);
    r.open(nome);
    // A row found by the open means the name is already listed, so nothing is written.
    if (!r.isEmpty())
        return Inclusao::JaCadastrada;
    r.insert();
    r.setValue(QStringLiteral("foto"), nome);
    r.post();
    return Inclusao::Incluida;
}

void exclui(const QSqlDatabase &db, Lista lista, const QString &nome)
{
    Record r(definicao(lista), db);
    r.open(nome);
    if (!r.isEmpty())
        r.remove();
}

void excluiTodas(const QSqlDatabase &db, Lista lista) { Db::exec(db, QStringLiteral("delete from ") + tabela(lista)); }

QString valorPasta(const QString &pasta)
{
    // A relative folder is resolved against the working directory. cleanPath collapses doubled
    // separators and drops any trailing slash, which the next line adds back exactly once.
    const QString p = QDir::cleanPath(QDir(pasta).absolutePath());
    return p.endsWith(QLatin1Char('/')) ? p : p + QLatin1Char('/');
}

bool temPrevia(const QString &arquivo)
{
    const QString sufixo = QFileInfo(arquivo).suffix().toLower();
    // The match ignores case: "Foto.JPG" is previewed, while "foto.png" is not.
    return sufixo == QLatin1String("bmp") || sufixo == QLatin1String("jpg") || sufixo == QLatin1String("jpeg");
}

} // namespace FotosMonitor

} // namespace administracao
