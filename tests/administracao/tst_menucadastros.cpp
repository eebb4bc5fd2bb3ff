#include "cadastro.h"
#include "fmdespesas.h"
#include "fmmain.h"
#include "fmreldespesas.h"
#include "modal.h"
#include "scripteddialogs.h"
#include "ui_fmreldespesas.h"

#include <QAction>
#include <QDialog>
#include <QTimer>

// Each registration item of the owner's menu opens its window (and the closed cash books their list).
class TestMenuCadastros : public QObject {
    Q_OBJECT
    std::unique_ptr<Cadastro> c;

private slots:
    void initTestCase() { c = std::make_unique<Cadastro>("menucadastros"); }
    void cleanupTestCase() { c.reset(); }

    void itemOpensItsWindow_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("janela");
        QTest::newRow("Classificação") << "Classificao1" << "administracao::TfmClassificacao";
        QTest::newRow("Aptos") << "Aptos1" << "administracao::TfmApartamentos";
        QTest::newRow("Locais de acesso") << "Locaisdeacesso1" << "administracao::TfmLocaisAcesso";
        QTest::newRow("Senha") << "Senha1" << "administracao::TfmSenha";
        QTest::newRow("Fornecedores") << "Fornecedores1" << "administracao::TfmFornecedor";
        QTest::newRow("Descritivo de estoque") << "Descritivodeestoque1" << "administracao::TfmEstoque";
        QTest::newRow("Pratos") << "Pratos1" << "administracao::TfmPratos";
        QTest::newRow("Feriados") << "Feriados1" << "administracao::TfmFeriados";
        QTest::newRow("Grupos de plano de contas") << "Gruposdeplanodecontas1" << "administracao::TfmGrupoDespesas";
        QTest::newRow("Entradas/Acerto") << "EntradasAcerto1" << "administracao::TfmLogEstoque";
        QTest::newRow("Lançamentos") << "Lanamentos1" << "administracao::TfmDespesas";
        QTest::newRow("Exclusão de Movimentos") << "ExclusodeMovimentos1" << "administracao::TfmDelMov";
        QTest::newRow("Dados Gerais") << "DadosGerais1" << "TfmRelHospede";
        QTest::newRow("Pontuação VIP") << "PontuaoVIP1" << "TFmHospedeRel";
        QTest::newRow("Visitas por Cliente") << "VisitasporCliente1" << "TFmHospedeRel";
        QTest::newRow("Despesas (relatório)") << "Despesas2" << "TfmRelDespesas";
        QTest::newRow("Caixa (closed books)") << "Caixa1" << "TfRelSelecionaCaixa";
    }
    void itemOpensItsWindow()
    {
        QFETCH(QString, item);
        QFETCH(QString, janela);
        ScriptedDialogs dialogs;
        administracao::TfmMain w;
        w.Timer1->stop();
        QString aberta;
        whenModal<QDialog>([&](QDialog *d) {
            aberta = QString::fromLatin1(d->metaObject()->className());
            d->close();
        });
        QAction *a = w.acao(item);
        QVERIFY(a);
        a->trigger();
        QCOMPARE(aberta, janela);
        QVERIFY_DIALOGS(dialogs);
    }

    // "&Relatório" of the expense window runs the menu's expense report item.
    void expenseWindowOpensTheExpenseReport()
    {
        ScriptedDialogs dialogs;
        administracao::TfmMain w;
        w.Timer1->stop();
        QString aberta;
        whenModal<administracao::TfmDespesas>([&](administracao::TfmDespesas *d) {
            whenModal<TfmRelDespesas>([&](TfmRelDespesas *r) {
                aberta = r->ui->Label2->text();
                r->close();
            });
            d->Button8Click();
            d->close();
        });
        w.acao("Lanamentos1")->trigger();
        QCOMPARE(aberta, QStringLiteral("Despesas"));
        QVERIFY_DIALOGS(dialogs);
    }
};

QTEST_MAIN(TestMenuCadastros)
#include "tst_menucadastros.moc"
