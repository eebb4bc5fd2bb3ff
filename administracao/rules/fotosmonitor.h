#pragma once
#include <QSqlDatabase>
#include <QString>

namespace administracao {

// The bill monitor's two picture lists: exibeimag (while it waits) and
// agradeimag (after payment), each a file name without its folder.
namespace FotosMonitor {
enum class Lista { Exibe, Agradece };
enum class Inclusao { Incluida, JaCadastrada, NomeLongo, SemNome };
// The width of the foto column: the monitor would not find a shortened name.
inline constexpr int largura = 30;

QString tabela(Lista lista);
// Adds `nome` unless it is empty, too long or already listed. Does not commit.
Inclusao adiciona(const QSqlDatabase &db, Lista lista, const QString &nome);
// Does not commit.
void exclui(const QSqlDatabase &db, Lista lista, const QString &nome);
void excluiTodas(const QSqlDatabase &db, Lista lista);
// The folder as the monitor's key holds it: ending in "/", as the monitor joins
// folder and file name as they stand.
QString valorPasta(const QString &pasta);
// BMP and JPEG files are previewed.
bool temPrevia(const QString &arquivo);
} // namespace FotosMonitor

} // namespace administracao
