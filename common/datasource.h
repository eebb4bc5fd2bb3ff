#pragma once
#include "record.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class QCheckBox;
class QWidget;

// Binds edits, memos, check boxes, combo boxes, date edits, spin boxes and labels
// to the fields of a record: they show the current row, take typing only while
// the record is being edited (never starting an edit by themselves), and hold no
// more characters than the column. What the operator types reaches the record
// when the edit is left, and at the latest at flush() before a save.
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject *parent = nullptr);

    void setRecord(Record *record);
    Record *record() const { return m_record; }

    // `column` of the record; a lookup column is shown and never edited.
    void bind(QWidget *widget, const QString &column);
    // A check box over a flag column: `checked` when ticked, `unchecked` otherwise.
    void bind(QCheckBox *box, const QString &column, const QVariant &checked, const QVariant &unchecked);

    // Hands every bound widget's value to the record (those that differ).
    // Throws RecordError for a value the column cannot take.
    void flush();
    // Shows the record again in every widget.
    void refresh();

private:
    struct Binding {
        QPointer<QWidget> widget;
        QString column;
        QVariant checked;
        QVariant unchecked;
        bool flag = false;
    };

    void add(const Binding &b);
    void show(const Binding &b);
    void push(const Binding &b);
    void pushFromSignal(QWidget *w);
    void updateReadOnly();

    QPointer<Record> m_record;
    QList<Binding> m_bindings;
    bool m_showing = false;
};
