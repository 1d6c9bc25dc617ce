#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <vector>

class QAction;

// The actions of every command, by number: each menu item and toolbar button of a command is a
// QAction of its number (the first one made from the command table; aliases carry another text,
// such as "É&poca" in a submenu). The registry holds each command's handler; a command without
// one is shown disabled until the window that handles it exists.
class CCommandRegistry : public QObject {
    Q_OBJECT
public:
    explicit CCommandRegistry(QObject* parent = nullptr);

    // The main action of the command, made from the command table on first use.
    QAction* Action(int id);
    // Another action of the same command with its own text.
    QAction* Alias(int id, const QString& texto);
    // Every action of the command.
    const std::vector<QAction*>& Actions(int id);
    // The command of an action; 0 for an action that is none.
    static int IdOf(const QAction* action);

    void SetHandler(int id, std::function<void()> handler);
    bool IsWired(int id) const { return m_Handlers.count(id) > 0; }
    // Runs the handler; false when the command has none.
    bool Run(int id) const;

    void SetEnabled(int id, bool enabled);
    void SetChecked(int id, bool checked);
    // The numbers of every command an action was made for.
    std::vector<int> Ids() const;

signals:
    // An action of the command was triggered.
    void triggered(int id);

private:
    QAction* Make(int id, const QString& texto);

    std::map<int, std::vector<QAction*>> m_Actions;
    std::map<int, std::function<void()>> m_Handlers;
};
