#pragma once

#include <QString>

#include <functional>

class CMainFrame;

// The database commands of "&Ferramentas": "C&opiar Base Dados ..." writes chosen terms into a
// new database file, "&Ler Base Dados ..." reads terms of another database file into the open one.
namespace MainFrameBaseDados {

constexpr int ID_COPIAR_BASE_DADOS = 33003;
constexpr int ID_LER_BASE_DADOS = 33034;

// The title of the list of the records the read changed.
QString TituloRegistosAlterados();

// Wires the handlers.
void LigaComandos(CMainFrame* frame);

// The file chooser of the command: the path chosen, empty when cancelled. The file-open dialog
// unless replaced; null puts the dialog back.
using EscolheFicheiro = std::function<QString(CMainFrame*)>;
void SetEscolheFicheiro(EscolheFicheiro escolhe);

} // namespace MainFrameBaseDados
