#pragma once

#include <QList>
#include <QString>

#include <functional>

// How a picker asks the session which users hold a class or a room in a term: true with their
// ids when the request succeeded. The main frame passes its session object's request; a picker
// without one shows everything.
using UtilizadoresSessao = std::function<bool(QList<unsigned>* ids, const QString& nome, int numEpoca)>;
