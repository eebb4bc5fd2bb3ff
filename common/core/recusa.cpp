/*
 * Shows a refusal in the operator box that matches its type, with its text after a prefix, and
 * builds the exception that carries it as the what() message.
 */
#include "recusa.h"

#include "operatorprompt.h"

void Recusa::mostra(OperatorPrompt &mensagens, const QString &prefixo) const
{
    const QString t = prefixo + texto;
    switch (tipo) {
    case Informacao: mensagens.information(t); break;
    case Aviso: mensagens.warning(t); break;
    case Simples: mensagens.plain(t); break;
    case Erro: mensagens.error(t); break;
    }
}

Recusada::Recusada(const Recusa &recusa) : std::runtime_error(recusa.texto.toStdString()), m_recusa(recusa) {}
