#pragma once
#include "dinheiro.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace administracao {

// What the extra-hour group shows under a charging mode (parametr.tabprecos).
struct FormaHoraExtra {
    bool grupoVisivel = true;
    bool edit1Visivel = true;
    bool edit1Habilitado = false;
    bool edit2Visivel = true;
    bool edit2Habilitado = false;
    QString rotulo1 = QStringLiteral("1/2:");
};
FormaHoraExtra formaHoraExtra(const QString &tabprecos);

// The price rows that "A&dicionar" writes: one per checked day code.
struct ProjecaoPrecos {
    QString classe;     // classif.codigo
    int horas = 0;
    Dinheiro preco;
    QList<int> dias;    // day codes 1 to 9
    bool diferenciado = false;
};

// The rules of the room classes and their prices.
namespace Classificacoes {
// "Domingo" to "Sábado", "Feriado", "Vésperas" for the codes 1 to 9.
QString nomeDia(int codigo);
// One row per class, day code and hours: the row found is replaced, else one is
// added. Does not commit.
void projeta(const QSqlDatabase &db, const ProjecaoPrecos &p);
// Rooms whose class is `codigo`.
int apartamentos(const QSqlDatabase &db, const QString &codigo);
// Rows of classif holding `codigo`.
int classes(const QSqlDatabase &db, const QString &codigo);
} // namespace Classificacoes

} // namespace administracao
