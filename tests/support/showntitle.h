#pragma once
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

// The caption the window system shows for `w`, not only its title property: Qt's
// platform windows append the application's display name, when one is set, to
// every caption that does not already end with it.
inline QString shownTitle(const QWidget *w)
{
    // Without a display name Qt answers the application name, so a changed
    // application name tells whether one is set.
    const QString nome = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(nome + QStringLiteral("#"));
    const QString exibido = QGuiApplication::applicationDisplayName();
    const bool definido = exibido != QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(nome);
    const QString titulo = w->windowTitle();
    if (!definido)
        return titulo.isEmpty() ? nome : titulo;
    if (titulo.endsWith(exibido))
        return titulo;
    return titulo.isEmpty() ? exibido : titulo + QStringLiteral(" \u2014 ") + exibido;
}
