#include "datasource.h"

#include "dados.h"
#include "dialogs.h"
#include "record.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QTextEdit>

namespace {
template <class Memo>
void cortaMemo(Memo *memo, int width)
{
    const QString texto = memo->toPlainText();
    const QString cortado = cortaTexto(texto, width);
    if (cortado == texto)
        return;
    memo->setPlainText(cortado);
    memo->moveCursor(QTextCursor::End);
}
} // namespace

DataSource::DataSource(QObject *parent) : QObject(parent) {}

void DataSource::setRecord(Record *record)
{
    if (m_record)
        disconnect(m_record, nullptr, this, nullptr);
    m_record = record;
    if (record) {
        connect(record, &Record::dataChanged, this, &DataSource::refresh);
        connect(record, &Record::stateChanged, this, &DataSource::refresh);
        connect(record, &Record::fieldChanged, this, [this](const QString &name) {
            for (const Binding &b : std::as_const(m_bindings))
                if (b.column.compare(name, Qt::CaseInsensitive) == 0)
                    show(b);
        });
    }
    refresh();
}

void DataSource::bind(QWidget *widget, const QString &column)
{
    add({widget, column, {}, {}, false});
}

void DataSource::bind(QCheckBox *box, const QString &column, const QVariant &checked, const QVariant &unchecked)
{
    add({box, column, checked, unchecked, true});
}

void DataSource::add(const Binding &b)
{
    m_bindings << b;
    QWidget *w = b.widget;
    auto onChange = [this, w] { pushFromSignal(w); };
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        connect(e, &QLineEdit::editingFinished, this, onChange);
    } else if (auto *p = qobject_cast<QPlainTextEdit *>(w)) {
        connect(p, &QPlainTextEdit::textChanged, this, onChange);
    } else if (auto *t = qobject_cast<QTextEdit *>(w)) {
        connect(t, &QTextEdit::textChanged, this, onChange);
    } else if (auto *c = qobject_cast<QCheckBox *>(w)) {
        connect(c, &QCheckBox::toggled, this, onChange);
    } else if (auto *c = qobject_cast<QComboBox *>(w)) {
        connect(c, &QComboBox::currentTextChanged, this, onChange);
    } else if (auto *d = qobject_cast<QDateTimeEdit *>(w)) {
        connect(d, &QDateTimeEdit::dateTimeChanged, this, onChange);
    } else if (auto *s = qobject_cast<QSpinBox *>(w)) {
        connect(s, &QSpinBox::valueChanged, this, onChange);
    } else if (auto *s = qobject_cast<QDoubleSpinBox *>(w)) {
        connect(s, &QDoubleSpinBox::valueChanged, this, onChange);
    }
    show(b);
    updateReadOnly();
}

void DataSource::refresh()
{
    for (const Binding &b : std::as_const(m_bindings))
        show(b);
    updateReadOnly();
}

void DataSource::show(const Binding &b)
{
    QWidget *w = b.widget;
    const Record::Column *col = m_record ? m_record->column(b.column) : nullptr;
    if (!w || !col)
        return;
    const QString text = m_record->text(b.column);
    const QVariant value = m_record->value(b.column);
    const QScopedValueRollback<bool> guard(m_showing, true);
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        const QString mask = m_record->definition().masks.value(b.column.toLower());
        if (!mask.isEmpty() && e->inputMask() != mask)
            e->setInputMask(mask);
        if (mask.isEmpty())
            e->setMaxLength(col->kind == Record::Text && col->width > 0 ? col->width : 32767);
        if (e->text() != text)
            e->setText(text);
    } else if (auto *p = qobject_cast<QPlainTextEdit *>(w)) {
        if (p->toPlainText() != text)
            p->setPlainText(text);
    } else if (auto *t = qobject_cast<QTextEdit *>(w)) {
        if (t->toPlainText() != text)
            t->setPlainText(text);
    } else if (auto *c = qobject_cast<QCheckBox *>(w)) {
        c->setChecked(b.flag ? (!value.isNull() && value.toString() == b.checked.toString()) : value.toBool());
    } else if (auto *c = qobject_cast<QComboBox *>(w)) {
        if (c->isEditable()) {
            if (c->lineEdit() && col->kind == Record::Text && col->width > 0)
                c->lineEdit()->setMaxLength(col->width);
            c->setEditText(text);
        } else {
            c->setCurrentIndex(c->findText(text));
        }
    } else if (auto *d = qobject_cast<QDateTimeEdit *>(w)) {
        if (value.isNull())
            d->setDateTime(d->minimumDateTime());
        else if (col->kind == Record::Date)
            d->setDate(value.toDate());
        else if (col->kind == Record::Time)
            d->setTime(value.toTime());
        else
            d->setDateTime(value.toDateTime());
    } else if (auto *s = qobject_cast<QSpinBox *>(w)) {
        s->setValue(value.toInt());
    } else if (auto *s = qobject_cast<QDoubleSpinBox *>(w)) {
        s->setValue(value.toDouble());
    } else if (auto *l = qobject_cast<QLabel *>(w)) {
        l->setText(text);
    }
}

void DataSource::push(const Binding &b)
{
    QWidget *w = b.widget;
    if (!w || !m_record || !m_record->isEditing())
        return;
    const Record::Column *col = m_record->column(b.column);
    if (!col || col->lookup)
        return;
    const QString current = m_record->text(b.column);
    auto pushText = [&](const QString &typed) {
        if (typed != current)
            m_record->setText(b.column, typed);
    };
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        pushText(e->text());
    } else if (auto *p = qobject_cast<QPlainTextEdit *>(w)) {
        pushText(p->toPlainText());
    } else if (auto *t = qobject_cast<QTextEdit *>(w)) {
        pushText(t->toPlainText());
    } else if (auto *c = qobject_cast<QCheckBox *>(w)) {
        if (b.flag)
            m_record->setValue(b.column, c->isChecked() ? b.checked : b.unchecked);
        else
            m_record->setValue(b.column, c->isChecked() ? 1 : 0);
    } else if (auto *c = qobject_cast<QComboBox *>(w)) {
        pushText(c->currentText());
    } else if (auto *d = qobject_cast<QDateTimeEdit *>(w)) {
        if (d->dateTime() == d->minimumDateTime())
            m_record->setValue(b.column, {});
        else if (col->kind == Record::Date)
            m_record->setValue(b.column, d->date());
        else if (col->kind == Record::Time)
            m_record->setValue(b.column, d->time());
        else
            m_record->setValue(b.column, d->dateTime());
    } else if (auto *s = qobject_cast<QSpinBox *>(w)) {
        m_record->setValue(b.column, s->value());
    } else if (auto *s = qobject_cast<QDoubleSpinBox *>(w)) {
        m_record->setValue(b.column, s->value());
    }
}

void DataSource::pushFromSignal(QWidget *w)
{
    if (m_showing || !m_record || !m_record->isEditing())
        return;
    for (const Binding &b : std::as_const(m_bindings)) {
        if (b.widget != w)
            continue;
        // A memo holds no more than its column either.
        if (const int width = m_record->width(b.column); width > 0) {
            const QScopedValueRollback<bool> guard(m_showing, true);
            if (auto *p = qobject_cast<QPlainTextEdit *>(w))
                cortaMemo(p, width);
            else if (auto *t = qobject_cast<QTextEdit *>(w))
                cortaMemo(t, width);
        }
        try {
            push(b);
        } catch (const RecordError &e) {
            Dialogs::error(e.text());
        }
    }
}

void DataSource::flush()
{
    for (const Binding &b : std::as_const(m_bindings))
        push(b);
}

void DataSource::updateReadOnly()
{
    const bool editing = m_record && m_record->isEditing();
    for (const Binding &b : std::as_const(m_bindings)) {
        QWidget *w = b.widget;
        if (!w || !m_record)
            continue;
        const Record::Column *col = m_record->column(b.column);
        const bool ro = !editing || !col || col->lookup;
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->setReadOnly(ro);
        else if (auto *p = qobject_cast<QPlainTextEdit *>(w))
            p->setReadOnly(ro);
        else if (auto *t = qobject_cast<QTextEdit *>(w))
            t->setReadOnly(ro);
        else if (auto *s = qobject_cast<QAbstractSpinBox *>(w))
            s->setReadOnly(ro);
        else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QComboBox *>(w))
            w->setEnabled(!ro);
    }
}
