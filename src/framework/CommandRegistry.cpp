/*
 * Creates the actions of each command on demand and keeps them together by command number, so that
 * enabling or checking a command reaches all its menu items and buttons. Triggering an action
 * emits the registry's signal with the number; the handler runs when Run is called with that
 * number. The actions are children of the registry and end with it.
 */
#include "framework/CommandRegistry.h"

#include "framework/CommandTable.h"
#include "framework/OrvoIcons.h"

#include <QAction>

namespace {

const char* kIdProperty = "orvoCommandId";

} // namespace

CCommandRegistry::CCommandRegistry(QObject* parent) : QObject(parent) {}

QAction* CCommandRegistry::Make(int id, const QString& texto) {
    auto* action = new QAction(texto, this);
    action->setProperty(kIdProperty, id);
    action->setIcon(COrvoIcons::Comando(id));
    action->setIconVisibleInMenu(false);
    if (const SComando* c = CCommandTable::Procura(id)) {
        const QString prompt = QString::fromUtf8(c->prompt);
        const qsizetype quebra = prompt.indexOf(QLatin1Char('\n'));
        action->setStatusTip(quebra < 0 ? prompt : prompt.left(quebra));
        QString dica = quebra < 0 ? QString() : prompt.mid(quebra + 1);
        // No tip in the prompt: "&Inserir Registo" followed by a tab and "Ins" gives "Inserir
        // Registo".
        if (dica.isEmpty())
            dica = QString(texto).remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
        action->setToolTip(dica);
    }
    // Setting a handler does not enable the action; SetEnabled must be called.
    action->setEnabled(false);
    connect(action, &QAction::triggered, this, [this, id] { emit triggered(id); });
    m_Actions[id].push_back(action);
    return action;
}

QAction* CCommandRegistry::Action(int id) {
    auto it = m_Actions.find(id);
    if (it != m_Actions.end() && !it->second.empty())
        return it->second.front();
    const SComando* c = CCommandTable::Procura(id);
    return Make(id, c ? QString::fromUtf8(c->texto) : QString::number(id));
}

QAction* CCommandRegistry::Alias(int id, const QString& texto) {
    // Made first, so that the main action stays at the front of the list, where Action looks for
    // it. The alias then copies its present state.
    QAction* principal = Action(id);
    QAction* alias = Make(id, texto);
    alias->setEnabled(principal->isEnabled());
    alias->setCheckable(principal->isCheckable());
    alias->setChecked(principal->isChecked());
    return alias;
}

const std::vector<QAction*>& CCommandRegistry::Actions(int id) {
    // Makes the main action if needed, so the list is never empty.
    Action(id);
    return m_Actions[id];
}

int CCommandRegistry::IdOf(const QAction* action) {
    // An action without the property yields an invalid variant, which reads as 0.
    return action ? action->property(kIdProperty).toInt() : 0;
}

void CCommandRegistry::SetHandler(int id, std::function<void()> handler) {
    m_Handlers[id] = std::move(handler);
    Action(id);
}

bool CCommandRegistry::Run(int id) const {
    const auto it = m_Handlers.find(id);
    if (it == m_Handlers.end() || !it->second)
        return false;
    it->second();
    return true;
}

void CCommandRegistry::SetEnabled(int id, bool enabled) {
    for (QAction* a : Actions(id))
        if (a->isEnabled() != enabled)
            a->setEnabled(enabled);
}

void CCommandRegistry::SetChecked(int id, bool checked) {
    for (QAction* a : Actions(id)) {
        // Must come before setChecked, which Qt ignores on an action that is not checkable.
        a->setCheckable(true);
        if (a->isChecked() != checked)
            a->setChecked(checked);
    }
}

std::vector<int> CCommandRegistry::Ids() const {
    std::vector<int> ids;
    ids.reserve(m_Actions.size());
    for (const auto& [id, actions] : m_Actions)
        ids.push_back(id);
    return ids;
}
