#pragma once
#include <QString>
#include <stdexcept>

class OperatorPrompt;

// A refused command: the box to show and its text, meant for the operator. A
// check returns one; nothing has been written when it does.
struct Recusa {
    enum Tipo { Informacao, Aviso, Simples, Erro } tipo = Informacao;
    QString texto;

    // Shows it in its box, its text after `prefixo`.
    void mostra(OperatorPrompt &mensagens, const QString &prefixo = {}) const;
};

// A rule that must abort the unit of work it is in throws its refusal: the
// handlers' guard rolls the unit back and shows it in its box.
class Recusada : public std::runtime_error {
public:
    explicit Recusada(const Recusa &recusa);
    Recusada(Recusa::Tipo tipo, const QString &texto) : Recusada(Recusa{tipo, texto}) {}
    const Recusa &recusa() const { return m_recusa; }
    QString texto() const { return m_recusa.texto; }

private:
    Recusa m_recusa;
};
