#pragma once
#include <QString>

namespace administracao {

// The registration event of the owner's windows (type "E", code "23"), with the
// logged-in operator. Does not commit.
void gravaEventoCadastro(const QString &descricao);

} // namespace administracao
