#include "gridview.h"

#include <QMainWindow>
#include <QTableView>
#include <QtTest>

// A grid bound to its query, as the windows bind theirs.
class TestGridView : public QObject {
    Q_OBJECT

private slots:
    // The width rule lets go of a grid that is being destroyed: its viewport is
    // still resized as the grid's scroll bars go, when it is no grid any more.
    void gridIsDestroyedWithItsWindow()
    {
        GridQuery query("grade");
        query.setColumns({{"Quarto", "apto", {}, Qt::AlignLeft | Qt::AlignVCenter, false, 60}, {"Descrição", "descricao"}});
        auto janela = std::make_unique<QMainWindow>();
        auto *grade = new QTableView;
        grade->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        grade->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        janela->setCentralWidget(grade);
        ligaGrade(grade, &query);
        janela->resize(400, 300);
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
        QPointer<QTableView> vista(grade);
        janela.reset();
        QVERIFY(vista.isNull());
    }
};

QTEST_MAIN(TestGridView)
#include "tst_gridview.moc"
