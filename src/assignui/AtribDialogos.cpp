/*
 * Keeps two pointers to dialog sets, neither owned, and answers with the installed one, else the
 * default, else a built-in set constructed on first use.
 */
#include "assignui/AtribDialogos.h"

#include "assignui/AtribDialogosPadrao.h"

namespace {
CAtribDialogos* g_pInstalados = nullptr;
CAtribDialogos* g_pPadrao = nullptr;
} // namespace

void CAtribDialogos::Instala(CAtribDialogos* dialogos) {
    g_pInstalados = dialogos;
}

void CAtribDialogos::InstalaPadrao(CAtribDialogos* dialogos) {
    g_pPadrao = dialogos;
}

CAtribDialogos* CAtribDialogos::Instalado() {
    static CAtribDialogosPadrao padrao;
    return g_pInstalados ? g_pInstalados : g_pPadrao ? g_pPadrao : &padrao;
}
