#pragma once
#include <QList>
#include <QSet>
#include <QString>
#include <functional>

namespace administracao {

class TfmMain;

// One row of the owner's main menu, in menu order.
struct ItemMenu {
    const char *pai;         // objectName of the submenu that holds it; nullptr on the menu bar
    const char *nome;        // objectName of its QAction (and of its QMenu when items hang below it)
    const char *titulo;      // caption; nullptr makes the row a separator
    const char *direito;     // controle column that enables it; nullptr when none
    void (TfmMain::*acao)(); // nullptr: a submenu, a separator, or a window still to come
};

namespace MenuPrincipal {

const QList<ItemMenu> &itens();

// Names of the items that the operator reaches: an item with a right is enabled
// when `concedido` grants that column, and an item below a disabled one is
// disabled with it, as a disabled submenu cannot be opened.
QSet<QString> habilitados(const QList<ItemMenu> &itens, const std::function<bool(const QString &)> &concedido);

} // namespace MenuPrincipal
} // namespace administracao
