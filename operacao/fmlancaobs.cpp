#include "fmlancaobs.h"
#include "ui_fmlancaobs.h"

#include <QGuiApplication>
#include <QScreen>

namespace operacao {

TfmLancaOBS::TfmLancaOBS(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TfmLancaOBS>())
{
    ui->setupUi(this);
    setFixedSize(size());
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    connect(ui->BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->Memo1, &QPlainTextEdit::textChanged, this, &TfmLancaOBS::limita);
}

TfmLancaOBS::~TfmLancaOBS() = default;

QString TfmLancaOBS::texto() const { return ui->Memo1->toPlainText(); }

void TfmLancaOBS::limita()
{
    // What is typed or pasted beyond the limit is dropped, as a memo with a maximum length does.
    const QString t = ui->Memo1->toPlainText();
    if (t.size() <= m_limite)
        return;
    QTextCursor c = ui->Memo1->textCursor();
    const int pos = qMin(c.position(), m_limite);
    const QSignalBlocker b(ui->Memo1);
    ui->Memo1->setPlainText(t.left(m_limite));
    c = ui->Memo1->textCursor();
    c.setPosition(pos);
    ui->Memo1->setTextCursor(c);
}

std::optional<QString> TfmLancaOBS::pede(QWidget *parent, const QString &titulo, const QString &rotulo,
                                         const QString &texto)
{
    TfmLancaOBS fmLancaOBS(parent);
    if (!titulo.isEmpty())
        fmLancaOBS.setWindowTitle(titulo);
    if (!rotulo.isEmpty())
        fmLancaOBS.ui->Label1->setText(rotulo);
    // A longer text came from elsewhere (its column holds more): it is not cut.
    fmLancaOBS.m_limite = qMax<int>(tamanhoMaximo, texto.size());
    fmLancaOBS.ui->Memo1->setPlainText(texto);
    if (fmLancaOBS.exec() != QDialog::Accepted)
        return std::nullopt;
    return fmLancaOBS.texto();
}

} // namespace operacao
