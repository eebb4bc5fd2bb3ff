#pragma once
#include <QChar>
#include <QDate>
#include <QString>

// Small shared routines: e-mail syntax, Brazilian CPF/CNPJ check digits, long date.
bool ValidaEmail(const QString &email);

int DigitoValor(QChar digit);
QChar ValorDigito(int value);
QChar DVCNPJ(const QString &digits);
QChar DVCPF(const QString &digits);
QString DigitosCNPJ(const QString &base12);
QString DigitosCPF(const QString &base9);
bool ValidaCNPJ(const QString &text);
bool ValidaCPF(const QString &text);

// "Janeiro" .. "Dezembro" for 1 .. 12.
QString NomeMes(int mes);
// "Domingo", "Segunda-Feira" .. "Sábado", as the status bars show the weekday.
QString NomeDiaSemana(const QDate &day);
// "05 de Março": the day and month of the status bars.
QString DiaDoMes(const QDate &day);

// "Domingo, 01 de Março de 2026" for today (the station's clock), or for `day`.
QString DataPorExtenso();
QString DataPorExtenso(const QDate &day);
