#pragma once
#include <QSqlDatabase>

class QWidget;

// The launchers of the owner's management reports, as the menu calls them:
// each opens its prompt or dialog modally over `db` and runs the report from it.
namespace Lancadores {

void Dirio1Click(const QSqlDatabase &db, QWidget *parent);
void Semanal1Click(const QSqlDatabase &db, QWidget *parent);
void Mensal1Click(const QSqlDatabase &db, QWidget *parent);
void Faturamento1Click(const QSqlDatabase &db, QWidget *parent);
void Analtico1Click(const QSqlDatabase &db, QWidget *parent);
void Analtico24horas1Click(const QSqlDatabase &db, QWidget *parent);
void Ocupaesnosquartos1Click(const QSqlDatabase &db, QWidget *parent);
void Visitasporquarto1Click(const QSqlDatabase &db, QWidget *parent);
void ocorrencias1Click(const QSqlDatabase &db, QWidget *parent);
void FiltrodeMovimentaes1Click(const QSqlDatabase &db, QWidget *parent);
void Movimentaesnasportas2Click(const QSqlDatabase &db, QWidget *parent);
void Movimentaesdoslocaisdeacesso1Click(const QSqlDatabase &db, QWidget *parent);
void Consistnciademovimentaes1Click(const QSqlDatabase &db, QWidget *parent);
void Caixa1Click(const QSqlDatabase &db, QWidget *parent);

} // namespace Lancadores
