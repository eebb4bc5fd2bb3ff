#pragma once
#include "dados.h"
#include "database.h"
#include "inifile.h"
#include "loggedin.h"
#include "tcpforwarder.h"
#include "testdb.h"

#include <QScopeGuard>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// The owner's program over a private database, as the registration windows see
// it: the data module connected, an operator logged in by name.
struct Cadastro {
    QTemporaryDir home;
    std::unique_ptr<TestDb> db;
    std::unique_ptr<TdmDados> dm;

    explicit Cadastro(const QString &tag)
    {
        qputenv("MOTEL_HOME", home.path().toLocal8Bit());
        db = std::make_unique<TestDb>(tag);
        db->writeSettings(home.filePath("sistema.ini"));
        dm = loggedIn(Login::Program::Administracao, "ADMIN");
    }
    // A case starts from these tables empty and nothing pending.
    void limpa(const QStringList &tabelas)
    {
        Db::rollback(dm->ConexaoBD());
        db->truncate(tabelas + QStringList{"anormal", "logsistema"});
    }
    // Runs a statement on the other station and commits it.
    void outra(const QString &sql, const QVariantMap &binds = {})
    {
        Db::exec(db->second(), sql, binds);
        Db::commit(db->second());
    }
    // Rows of a query as "a|b|c" texts, read on the other station (committed data only).
    QStringList linhas(const QString &sql, const QVariantMap &binds = {})
    {
        QSqlQuery q = Db::exec(db->second(), sql, binds);
        QStringList out;
        while (q.next()) {
            QStringList campos;
            for (int i = 0; i < q.record().count(); ++i)
                campos << (q.value(i).isNull() ? QString() : q.value(i).toString());
            out << campos.join('|');
        }
        Db::commit(db->second());
        return out;
    }
    // The other station kills this one's connection, as a restart of the server
    // does; the next unit may reconnect at once.
    void derrubaConexao()
    {
        dm->IntervaloReconexao = 0;
        const QString id = Db::scalar(dm->ConexaoBD(), "SELECT CONNECTION_ID()").toString();
        outra("KILL CONNECTION " + id);
    }
    // Logs in again through `rede`, a forwarder to the server, until the guard it
    // returns ends; then straight to the server again.
    auto atravesDe(TcpForwarder &rede)
    {
        const QString ini = home.filePath("sistema.ini");
        IniFile(ini).writeInteger("BANCO", "PORTA", rede.port());
        auto volta = qScopeGuard([this, ini] {
            dm.reset();
            IniFile(ini).writeInteger("BANCO", "PORTA", TestDb::server().port);
            dm = loggedIn(Login::Program::Administracao, "ADMIN");
        });
        dm.reset();
        dm = loggedIn(Login::Program::Administracao, "ADMIN");
        return volta;
    }
    QString valor(const QString &sql, const QVariantMap &binds = {})
    {
        const QStringList l = linhas(sql, binds);
        return l.isEmpty() ? QString() : l.first();
    }
};
