#pragma once

#include <QString>

#include <functional>

class CMainFrame;

// The command "&Ler Base Dados ..." of "&Ferramentas": terms of another database file read into
// the open one.
namespace MainFrameBaseDados {

constexpr int ID_LER_BASE_DADOS = 33034;

// The title of the list of the records the read changed.
QString TituloRegistosAlterados();

// Wires the handler.
void LigaComandos(CMainFrame* frame);

// The file chooser of the command: the path chosen, empty when cancelled. The file-open dialog
// unless replaced; null puts the dialog back.
using EscolheFicheiro = std::function<QString(CMainFrame*)>;
void SetEscolheFicheiro(EscolheFicheiro escolhe);

} // namespace MainFrameBaseDados
