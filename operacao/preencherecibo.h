#pragma once
#include <QSqlDatabase>

class TfmRecibo;

namespace operacao {

class Conta;

// The graphic receipt filled from the bill on screen. An advance text that is
// no number is set to "0" in the panel afterwards (the receipt keeps what it was).
void preencheRecibo(TfmRecibo &f, Conta &conta, const QSqlDatabase &db);

} // namespace operacao
