#include "assignui/AtribDialogos.h"

#include "assignui/AtribDialogosPadrao.h"

namespace {
CAtribDialogos* g_pInstalados = nullptr;
}

void CAtribDialogos::Instala(CAtribDialogos* dialogos) {
    g_pInstalados = dialogos;
}

CAtribDialogos* CAtribDialogos::Instalado() {
    static CAtribDialogosPadrao padrao;
    return g_pInstalados ? g_pInstalados : &padrao;
}
