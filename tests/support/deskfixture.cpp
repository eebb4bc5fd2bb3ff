#include "deskfixture.h"

#include "database.h"
#include "doorboard.h"

#include <QtTest>

void DeskFixture::openStation(const char *name)
{
    QVERIFY(m_home.isValid());
    qputenv("MOTEL_HOME", m_home.path().toLocal8Bit());
    qputenv("MOTEL_DRIVE_C", m_home.path().toLocal8Bit());
    m_db = std::make_unique<TestDb>(name);
}

void DeskFixture::startTest(const QStringList &tables, bool standardClass)
{
    m_dialogs = std::make_unique<ScriptedDialogs>();
    Db::commit(m_db->second());
    m_db->truncate(tables);
    if (standardClass)
        Db::exec(m_db->db(),
                 "insert into classif (codigo, descricao, pontuacaoporvisita) values ('00001', 'Standard', 0)");
    Db::commit(m_db->db());
}

void DeskFixture::endTest()
{
    m_dm.reset();
    Doors::setBoard(nullptr);
    m_clock.reset();
    const auto dialogs = std::move(m_dialogs);
    QVERIFY_DIALOGS(*dialogs);
}
