#include "biometria.h"

#include "dados.h"
#include "database.h"
#include "dialogs.h"
#include "fingerprint.h"
#include "record.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

namespace Digitais {

namespace {
// Holds the guest's row to the end of the unit: an enrolment and the guest's
// deletion at two stations take their turns, so no print outlives its guest.
bool seguraHospede(const QSqlDatabase &db, const QVariant &idhospede)
{
    // `for update` locks the guest's row until the caller commits or rolls back; the result is
    // false when no such guest exists.
    return Db::exec(db, "select idhospede from hospedes where idhospede = :idhospede for update",
                    {{"idhospede", idhospede}}).next();
}
} // namespace

// Fingers come back in ascending order; the list is empty when the guest has none.
QList<int> dedos(const QSqlDatabase &db, const QVariant &idhospede)
{
    QList<int> out;
    QSqlQuery q = Db::exec(db, "select dedo from digital where idhospede = :pidhospede order by dedo",
                           {{"pidhospede", idhospede}});
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

void substitui(const QSqlDatabase &db, const QVariant &idhospede, int dedo, const QString &modelo,
               const QByteArray &imagem)
{
    try {
        // A guest missing here is reported before any print of theirs is touched.
        if (!seguraHospede(db, idhospede))
            throw RecordError(Record::alteradoPorOutraEstacao());
        // The delete and the insert below replace the finger's earlier print, keeping one row per
        // guest and finger; a null picture is stored as an empty array, not NULL.
        Db::exec(db, "delete from digital where idhospede = :idhospede and dedo = :dedo",
                 {{"idhospede", idhospede}, {"dedo", dedo}});
        // enginesdk is left to its default "N".
        Db::exec(db, "insert into digital (idhospede, dedo, imagemdigital, digital) "
                     "values (:idhospede, :dedo, :imagem, :digital)",
                 {{"idhospede", idhospede}, {"dedo", dedo},
                  {"imagem", imagem.isNull() ? QByteArray("") : imagem}, {"digital", modelo.toUtf8()}});
        // The commit also releases the guest's row lock; on any exception the rollback undoes the
        // delete and the lock before the error is rethrown.
        Db::commit(db);
    } catch (const std::exception &) {
        Db::rollbackQuietly(db);
        throw;
    }
}

// Takes no lock on the guest and commits on its own.
void exclui(const QSqlDatabase &db, const QVariant &idhospede, int dedo)
{
    Db::exec(db, "delete from digital where idhospede = :idhospede and dedo = :dedo",
             {{"idhospede", idhospede}, {"dedo", dedo}});
    Db::commit(db);
}

// Does not commit: the lock and the delete stay in the caller's unit of work. The lock's result is
// ignored, so a missing guest simply deletes nothing.
void excluiDoHospede(const QSqlDatabase &db, const QVariant &idhospede)
{
    seguraHospede(db, idhospede);
    Db::exec(db, "delete from digital where idhospede = :idhospede", {{"idhospede", idhospede}});
}

// Rows with a NULL template are skipped; the template bytes are decoded as UTF-8.
QList<Modelo> todos(const QSqlDatabase &db)
{
    QList<Modelo> out;
    QSqlQuery q = Db::exec(db, "select idhospede, dedo, digital from digital\nwhere digital is not null");
    while (q.next())
        out << Modelo{q.value(0).toInt(), q.value(1).toInt(), QString::fromUtf8(q.value(2).toByteArray())};
    return out;
}

} // namespace Digitais

// Both timers belong to this object and are only created here; `CarregaDigitais` starts the
// polling.
Biometria::Biometria(QObject *parent) : QObject(parent)
{
    tmCheckFinger = new QTimer(this);
    tmCheckFinger->setObjectName(QStringLiteral("tmCheckFinger"));
    tmCheckFinger->setInterval(800);
    tmNovaLeitura = new QTimer(this);
    tmNovaLeitura->setObjectName(QStringLiteral("tmNovaLeitura"));
    tmNovaLeitura->setInterval(5000);
    connect(tmCheckFinger, &QTimer::timeout, this, &Biometria::tmCheckFingerTimer);
    connect(tmNovaLeitura, &QTimer::timeout, this, &Biometria::tmNovaLeituraTimer);
}

Biometria::~Biometria() = default;

FingerprintReader &Biometria::leitor() const { return Fingerprint::reader(); }

// The reader is opened only around the capture. A nonzero error returns false with `DigitalTexto`
// left empty.
bool Biometria::captura()
{
    // Nothing of an earlier capture may pass for this one.
    DigitalTexto.clear();
    descartaImagens();

    FingerprintReader &r = leitor();
    r.open();
    const int erro = r.capture();
    r.close();
    if (erro != 0)
        return false;
    DigitalTexto = r.templateText();

    // A new folder for each capture; the previous one was already removed by `descartaImagens`.
    m_pasta = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("motel-digital-XXXXXX")));
    // No folder of our own, no picture: never a file beside the program.
    int codigo = m_pasta->isValid() ? r.exportImages() : -1;
    if (codigo == 0) {
        // Each picture's suffix is appended to the name built so far, so `ArquivoJPG` ends as the
        // last picture's path, which `imagem()` reads.
        ArquivoJPG = QDir(m_pasta->path()).filePath(DedoTexto);
        for (int k = 0; k < r.imageCount(); ++k) {
            ArquivoJPG += QStringLiteral("_%1_0.jpg").arg(k);
            codigo = r.saveImage(k, ArquivoJPG);
            if (codigo != 0)
                break;
        }
    }
    // On failure both template and pictures are dropped; the message shows the reader's code, or
    // -1 when no folder could be made.
    if (codigo != 0) {
        DigitalTexto.clear();
        descartaImagens();
        Dialogs::plain(QStringLiteral("Falha para salvar imagem (%1)").arg(codigo));
        return false;
    }
    return true;
}

// Empty when no picture was saved or the file can't be read.
QByteArray Biometria::imagem() const
{
    QFile f(ArquivoJPG);
    if (ArquivoJPG.isEmpty() || !f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void Biometria::descartaImagens()
{
    // The temporary folder takes every picture with it.
    m_pasta.reset();
    ArquivoJPG.clear();
}

// Records which timers were running and stops both; the destructor restarts only those.
Biometria::Suspensao::Suspensao(Biometria &b)
    : m_b(b), m_checkFinger(b.tmCheckFinger->isActive()), m_novaLeitura(b.tmNovaLeitura->isActive())
{
    m_b.tmCheckFinger->stop();
    m_b.tmNovaLeitura->stop();
}

Biometria::Suspensao::~Suspensao()
{
    if (m_checkFinger)
        m_b.tmCheckFinger->start();
    if (m_novaLeitura)
        m_b.tmNovaLeitura->start();
}

bool Biometria::cadastra(const QVariant &idhospede, int dedo)
{
    const Suspensao suspensao(*this);
    // Declared after `suspensao`, so it runs first at scope exit: pictures are gone before the
    // timers restart, even when `substitui` throws.
    const auto fim = qScopeGuard([&] { descartaImagens(); });
    DedoTexto = QString::number(dedo);
    if (!captura())
        return false;
    Digitais::substitui(dmDados->ConexaoBD(), idhospede, dedo, DigitalTexto, imagem());
    return true;
}

void Biometria::CarregaDigitais(const Progresso &progresso)
{
    const QList<Digitais::Modelo> modelos = Digitais::todos(dmDados->ConexaoBD());
    const int maximo = int(modelos.size());
    FingerprintReader &r = leitor();
    r.clearBase();
    // Ids start at 1; position 0 is never handed out.
    dmDados->IdsDigitais = QList<int>(maximo + 1, 0);
    for (int i = 0; i < maximo; ++i) {
        const int id = i + 1;
        dmDados->IdsDigitais[id] = modelos[i].idhospede;
        // Progress is reported with the index before each template is added.
        if (progresso)
            progresso(i, maximo);
        r.addTemplate(modelos[i].texto, id);
    }
    tmCheckFinger->start();
}

void Biometria::tmCheckFingerTimer()
{
    // Stopped while the reader is open so timeouts can't pile up; with no finger, polling simply
    // restarts.
    tmCheckFinger->stop();
    FingerprintReader &r = leitor();
    r.open();
    const bool dedo = r.fingerPresent();
    r.close();
    if (dedo)
        IdentificaDigital();
    else
        tmCheckFinger->start();
}

void Biometria::IdentificaDigital()
{
    // The polling goes on after the pause, however the identification ends.
    const auto retoma = qScopeGuard([this] { tmNovaLeitura->start(); });
    // These early returns still start `tmNovaLeitura` through the guard above.
    if (!dmDados || dmDados->programa() == Login::Program::Administracao)
        return;
    FingerprintReader &r = leitor();
    // Closes the reader on every way out of the function.
    const auto fecha = qScopeGuard([&r] { r.close(); });
    r.open();
    if (r.capture() != 0)
        return;
    r.close();
    int id = 0;
    // Matches against the base loaded by `CarregaDigitais`; an id below 1 counts as not found.
    const int erro = r.identify(r.templateText(), id);
    if (erro != 0 || id < 1) {
        Dialogs::error(QStringLiteral("Não encontrado o hóspede."));
        return;
    }
    if (Portaria::aberta && Portaria::aberta())
        return;
    // `value` gives 0 for an id outside the map.
    const int idhospede = dmDados->IdsDigitais.value(id);
    executaUnidade([idhospede] {
        // Each callback is optional and is called only when set.
        if (Portaria::ExibeCliente)
            Portaria::ExibeCliente(idhospede);
        if (Portaria::AtualizaListas)
            Portaria::AtualizaListas();
    });
}

void Biometria::tmNovaLeituraTimer()
{
    // After the pause, polling takes over again.
    tmNovaLeitura->stop();
    tmCheckFinger->start();
}
