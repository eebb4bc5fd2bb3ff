/*
 * Passes the description and dmDados's logged-in operator to GravaAnormal, with type "E" and code
 * "23".
 */
#include "eventocadastro.h"

#include "modulodados.h"

namespace administracao {

void gravaEventoCadastro(const QString &descricao)
{
    dmDados->GravaAnormal(descricao, dmDados->NomeOperador, QStringLiteral("E"), QStringLiteral("23"));
}

} // namespace administracao
