/*
 * Holds the process-wide Dialogs service and its widget implementation. get returns whatever set
 * installed, falling back to a static WidgetDialogs, so the static helpers of Dialogs reach a
 * scripted replacement in tests and real boxes otherwise. WidgetDialogs maps the prompt's kinds
 * and button flags onto a QMessageBox or QInputDialog parented to the active window, and maps the
 * result back.
 */
#include "dialogs.h"
#include "apptitle.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace {
WidgetDialogs widgetDialogs;
Dialogs *current = &widgetDialogs;
} // namespace

Dialogs &Dialogs::get() { return *current; }
void Dialogs::set(Dialogs *dialogs) { current = dialogs ? dialogs : &widgetDialogs; }

int WidgetDialogs::show(const Message &m)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption = m.caption;
    switch (m.kind) {
    // An empty caption gets a default from the kind; Plain has none of its own and falls through
    // to the program's title below.
    case Error: icon = QMessageBox::Critical; if (caption.isEmpty()) caption = QStringLiteral("Erro"); break;
    case Warning: icon = QMessageBox::Warning; if (caption.isEmpty()) caption = QStringLiteral("Atenção"); break;
    case Information: icon = QMessageBox::Information; if (caption.isEmpty()) caption = QStringLiteral("Informação"); break;
    case Confirmation: icon = QMessageBox::Question; if (caption.isEmpty()) caption = QStringLiteral("Confirmação"); break;
    case Plain: break;
    }
    if (caption.isEmpty())
        caption = AppTitle::get();
    QMessageBox box(icon, caption, m.text, QMessageBox::NoButton, QApplication::activeWindow());
    if (m.buttons & Yes) box.addButton(QMessageBox::Yes);
    if (m.buttons & No) box.addButton(QMessageBox::No);
    if (m.buttons & Ok) box.addButton(QMessageBox::Ok);
    if (m.buttons & Cancel) box.addButton(QMessageBox::Cancel);
    // Only a single flag value picks a default; a combination such as Yes|No falls to default and
    // leaves the choice to the toolkit.
    switch (m.defaultButton) {
    case Yes: box.setDefaultButton(QMessageBox::Yes); break;
    case No: box.setDefaultButton(QMessageBox::No); break;
    case Ok: box.setDefaultButton(QMessageBox::Ok); break;
    case Cancel: box.setDefaultButton(QMessageBox::Cancel); break;
    default: break;
    }
    const int r = box.exec();
    switch (r) {
    case QMessageBox::Yes: return Yes;
    case QMessageBox::No: return No;
    case QMessageBox::Ok: return Ok;
    // Any other result, Cancel included, becomes Cancel when it was offered, else No, else Ok; a
    // Yes/No box that ends this way reads as No, so yesNo gives false.
    default: return (m.buttons & Cancel) ? Cancel : (m.buttons & No) ? No : Ok;
    }
}

std::optional<QString> WidgetDialogs::input(const QString &caption, const QString &prompt, const QString &value,
                                            bool password, int maxLength)
{
    QInputDialog dlg(QApplication::activeWindow());
    dlg.setWindowTitle(caption);
    dlg.setLabelText(prompt);
    dlg.setTextValue(value);
    dlg.setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    // With a maxLength of 0 or less no limit is set; otherwise it goes to the first line edit
    // found under the dialog.
    if (maxLength > 0)
        if (auto *edit = dlg.findChild<QLineEdit *>())
            edit->setMaxLength(maxLength);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.textValue();
}
